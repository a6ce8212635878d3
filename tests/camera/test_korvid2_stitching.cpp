// Calibrating the simulated cameras on their ground-truth regions and
// stitching them as the program does gives one continuous chessboard.
#include "SimFrame.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using korvid2test::SimulatedLayout;

// The grid counts the program stores by default ("5,3,5" and "2,2,2"),
// with 5 typed for a fourth camera.
const int xCounts[4] = {5, 3, 5, 5};
const int yCounts[4] = {2, 2, 2, 2};

struct Calibrated
{
    cv::Mat rectified;
    cv::Point2f tl, tr, bl, br; // destination corners
};

// Marks each camera's region, measures the cell on camera 0 and rectifies
// every frame onto a rectangle anchored at its own top-left corner.
std::vector<Calibrated> calibrate(int count, float& cellWidth, float& cellHeight)
{
    std::vector<Calibrated> cameras;
    for (int dev = 0; dev < count; ++dev) {
        const korvid2test::CalibrationRegion r = korvid2test::calibrationRegion(dev);
        if (dev == 0) {
            cellWidth = float((r.x[1] - r.x[0]) / xCounts[0]);
            cellHeight = float((r.y[3] - r.y[0]) / yCounts[0]);
        }
        const cv::Point2f src[4] = {{float(r.x[0]), float(r.y[0])}, {float(r.x[1]), float(r.y[1])},
                                    {float(r.x[2]), float(r.y[2])}, {float(r.x[3]), float(r.y[3])}};
        const float x0 = src[0].x, y0 = src[0].y;
        const cv::Point2f d1(xCounts[dev] * cellWidth + x0, y0), d2(x0, yCounts[dev] * cellHeight + y0);
        const cv::Point2f dst[4] = {src[0], d1, d2, {d1.x, d2.y}};
        const SimFrame frame = SimFrame::grab(dev);
        const cv::Mat image(frame.height, frame.width, CV_8UC1, const_cast<unsigned char*>(frame.bytes.data()),
                            frame.stride);
        Calibrated c;
        cv::warpPerspective(image, c.rectified, cv::getPerspectiveTransform(src, dst), image.size(), cv::INTER_NEAREST,
                            cv::BORDER_REPLICATE);
        c.tl = dst[0];
        c.tr = dst[1];
        c.bl = dst[2];
        c.br = dst[3];
        cameras.push_back(c);
    }
    return cameras;
}

// Cut-outs side by side, aligned on the rectangles' top edges.
cv::Mat stitchRow(const std::vector<Calibrated>& cams, int& top)
{
    const int width = cams[0].rectified.cols, height = cams[0].rectified.rows;
    top = int(cams[0].tr.y);
    int bottom = top;
    for (const Calibrated& c : cams) {
        top = std::min(top, int(c.tr.y));
        bottom = std::max(bottom, int(c.tr.y));
    }
    const int cropHeight = top - bottom + height;
    std::vector<cv::Mat> parts;
    for (size_t s = 0; s < cams.size(); ++s) {
        const Calibrated& c = cams[s];
        const int x = s == 0 ? 0 : int(c.tl.x);
        const int w = s == 0 ? int(c.tr.x) : s + 1 < cams.size() ? int(c.tr.x - c.tl.x) : int(width - c.tl.x);
        parts.push_back(c.rectified(cv::Rect(x, int(c.tr.y - top), w, cropHeight)));
    }
    cv::Mat joined;
    cv::hconcat(parts, joined);
    return joined;
}

// Four cut-outs meeting at the rectangles' inner corners.
cv::Mat stitchGrid(const std::vector<Calibrated>& c, cv::Point& meeting)
{
    const int width = c[0].rectified.cols, height = c[0].rectified.rows;
    const int left = std::min(int(c[0].tr.x), int(c[2].tr.x));
    const int right = std::min(int(width - c[1].tl.x), int(width - c[3].tl.x));
    const int upper = std::min(int(c[0].bl.y), int(c[1].bl.y));
    const int lower = std::min(int(height - c[2].tl.y), int(height - c[3].tl.y));
    cv::Mat top, bottom, joined;
    cv::hconcat(c[0].rectified(cv::Rect(int(c[0].br.x - left), int(c[0].br.y - upper), left, upper)),
                c[1].rectified(cv::Rect(int(c[1].tl.x), int(c[1].bl.y - upper), right, upper)), top);
    cv::hconcat(c[2].rectified(cv::Rect(int(c[2].tr.x - left), int(c[2].tl.y), left, lower)),
                c[3].rectified(cv::Rect(int(c[3].tl.x), int(c[3].tl.y), right, lower)), bottom);
    cv::vconcat(top, bottom, joined);
    meeting = cv::Point(left, upper);
    return joined;
}

// Positions along a line of pixels where dark turns light or back.
std::vector<int> edges(const cv::Mat& image, cv::Point from, cv::Point step, int length)
{
    std::vector<int> found;
    bool previous = image.at<uchar>(from) > 128;
    for (int i = 1; i < length; ++i) {
        const bool light = image.at<uchar>(from + i * step) > 128;
        if (light != previous)
            found.push_back(i);
        previous = light;
    }
    return found;
}

// Every edge follows the previous one after one cell, give or take rounding:
// a seam that slipped shows as a longer or shorter cell, or a missing edge.
bool evenlySpaced(const std::vector<int>& found, float cell, QString& why)
{
    for (size_t i = 1; i < found.size(); ++i)
        if (std::abs(found[i] - found[i - 1] - cell) > 3) {
            why = QString("cell of %1 px at %2 instead of %3").arg(found[i] - found[i - 1]).arg(found[i - 1]).arg(cell);
            return false;
        }
    return true;
}

// The edges of `b` within [from, to) are those of `a`, give or take rounding.
bool sameEdges(const std::vector<int>& a, const std::vector<int>& b, int from, int to, QString& why)
{
    std::vector<int> inA, inB;
    std::copy_if(a.begin(), a.end(), std::back_inserter(inA), [&](int v) { return v >= from && v < to; });
    std::copy_if(b.begin(), b.end(), std::back_inserter(inB), [&](int v) { return v >= from && v < to; });
    if (inA.size() != inB.size() || inA.empty()) {
        why = QString("%1 edges against %2").arg(inA.size()).arg(inB.size());
        return false;
    }
    for (size_t i = 0; i < inA.size(); ++i)
        if (std::abs(inA[i] - inB[i]) > 2) {
            why = QString("edge at %1 against %2").arg(inA[i]).arg(inB[i]);
            return false;
        }
    return true;
}

} // namespace

class Korvid2StitchingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void rowJoinsIntoOneBoard_data();
    void rowJoinsIntoOneBoard();
    void gridJoinsIntoOneBoard_data();
    void gridJoinsIntoOneBoard();
};

void Korvid2StitchingTest::init() { korvid2test::setSimulatedFrameRate(1000); }

void Korvid2StitchingTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void Korvid2StitchingTest::rowJoinsIntoOneBoard_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("resolution");
    QTest::newRow("two cameras") << 2 << 0;
    QTest::newRow("three cameras") << 3 << 0;
    QTest::newRow("four cameras") << 4 << 0;
    QTest::newRow("four cameras at 1920") << 4 << 1;
}

void Korvid2StitchingTest::rowJoinsIntoOneBoard()
{
    QFETCH(int, count);
    QFETCH(int, resolution);
    korvid2test::useSimulatedCameras(count, SimulatedLayout::Row, korvid2test::SimulatedBoard::Plain);
    for (int dev = 0; dev < count; ++dev) {
        int w = 0, h = 0;
        CameraInit(dev);
        CameraSetResolution(dev, resolution, &w, &h);
    }
    float cellWidth = 0, cellHeight = 0;
    const std::vector<Calibrated> cams = calibrate(count, cellWidth, cellHeight);
    int top = 0;
    const cv::Mat joined = stitchRow(cams, top);

    QString why;
    // Along the middle of the regions' first row of cells, across every seam.
    const std::vector<int> across = edges(joined, {0, top + int(cellHeight / 2)}, {1, 0}, joined.cols);
    QVERIFY2(evenlySpaced(across, cellWidth, why), qPrintable(why));
    QVERIFY(int(across.size()) >= int(joined.cols / cellWidth) - 3);

    // Down each camera's part: the rows of cells lie at the same height in all.
    int start = 0;
    std::vector<std::vector<int>> downs;
    for (int s = 0; s < count; ++s) {
        const int x = s == 0 ? int(cams[0].tl.x) : start;
        downs.push_back(edges(joined, {x + int(cellWidth / 2), 0}, {0, 1}, joined.rows));
        QVERIFY2(evenlySpaced(downs.back(), cellHeight, why), qPrintable(why));
        start += s == 0 ? int(cams[0].tr.x) : int(cams[s].tr.x - cams[s].tl.x);
    }
    const int from = top - int(1.5 * cellHeight), to = top + int(3.5 * cellHeight);
    for (int s = 1; s < count; ++s)
        QVERIFY2(sameEdges(downs[0], downs[s], from, to, why), qPrintable(why));
}

void Korvid2StitchingTest::gridJoinsIntoOneBoard_data()
{
    QTest::addColumn<int>("resolution");
    QTest::newRow("2560") << 0;
    QTest::newRow("1280") << 2;
}

void Korvid2StitchingTest::gridJoinsIntoOneBoard()
{
    QFETCH(int, resolution);
    korvid2test::useSimulatedCameras(4, SimulatedLayout::Grid, korvid2test::SimulatedBoard::Plain);
    for (int dev = 0; dev < 4; ++dev) {
        int w = 0, h = 0;
        CameraInit(dev);
        CameraSetResolution(dev, resolution, &w, &h);
    }
    float cellWidth = 0, cellHeight = 0;
    const std::vector<Calibrated> cams = calibrate(4, cellWidth, cellHeight);
    cv::Point meeting;
    const cv::Mat joined = stitchGrid(cams, meeting);

    QString why;
    const int halfWidth = int(cellWidth / 2), halfHeight = int(cellHeight / 2);
    const std::vector<int> upperRow = edges(joined, {0, meeting.y - halfHeight}, {1, 0}, joined.cols);
    const std::vector<int> lowerRow = edges(joined, {0, meeting.y + halfHeight}, {1, 0}, joined.cols);
    // The moving ball runs along the bottom of the lower cameras' pictures.
    const int clear = joined.rows - int(joined.rows * 0.1);
    const std::vector<int> leftColumn = edges(joined, {meeting.x - halfWidth, 0}, {0, 1}, clear);
    const std::vector<int> rightColumn = edges(joined, {meeting.x + halfWidth, 0}, {0, 1}, clear);
    for (const auto* line : {&upperRow, &lowerRow})
        QVERIFY2(evenlySpaced(*line, cellWidth, why), qPrintable(why));
    for (const auto* line : {&leftColumn, &rightColumn})
        QVERIFY2(evenlySpaced(*line, cellHeight, why), qPrintable(why));
    // Grid lines run straight through the seams between upper and lower, and left and right.
    QVERIFY2(sameEdges(upperRow, lowerRow, 0, joined.cols, why), qPrintable(why));
    QVERIFY2(sameEdges(leftColumn, rightColumn, 0, clear, why), qPrintable(why));
}

QTEST_GUILESS_MAIN(Korvid2StitchingTest)
#include "test_korvid2_stitching.moc"
