#include "RemapRuns.h"
#include "Stitching.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

struct Tables
{
    cv::Mat x;
    cv::Mat y;
};

// Tables built the way the calibration builds them: every destination pixel
// sent back through the inverse of a mild perspective.
Tables tablesFor(const cv::Mat& homography, cv::Size size)
{
    cv::Mat inverse;
    cv::Mat(homography.inv(cv::DECOMP_LU)).convertTo(inverse, CV_32F);
    cv::Mat grid(size, CV_32FC2);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            grid.at<cv::Vec2f>(y, x) = cv::Vec2f(static_cast<float>(x), static_cast<float>(y));
    cv::Mat sources;
    cv::perspectiveTransform(grid, sources, inverse);
    std::vector<cv::Mat> planes;
    cv::split(sources, planes);
    return {planes[0], planes[1]};
}

cv::Mat mildHomography(cv::RNG& rng, cv::Size size)
{
    const double angle = rng.uniform(-0.03, 0.03);
    const double scale = rng.uniform(0.93, 1.07);
    cv::Mat h = (cv::Mat_<double>(3, 3) << scale * std::cos(angle), -scale * std::sin(angle) + rng.uniform(-0.02, 0.02),
                 rng.uniform(-0.05, 0.05) * size.width, scale * std::sin(angle), scale * std::cos(angle),
                 rng.uniform(-0.05, 0.05) * size.height, rng.uniform(-3e-5, 3e-5), rng.uniform(-3e-5, 3e-5), 1.0);
    return h;
}

// A random frame; `padded` leaves unused bytes at the end of every row.
cv::Mat randomFrame(cv::RNG& rng, cv::Size size, int type, bool padded)
{
    cv::Mat storage(size.height, size.width + (padded ? 7 : 0), type);
    rng.fill(storage, cv::RNG::UNIFORM, 0, 256);
    return storage(cv::Rect(0, 0, size.width, size.height));
}

cv::Mat reference(const cv::Mat& frame, const Tables& tables)
{
    cv::Mat out;
    cv::remap(frame, out, tables.x, tables.y, cv::INTER_NEAREST, cv::BORDER_REPLICATE, cv::Scalar());
    return out;
}

bool samePixels(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    return cv::countNonZero(difference.reshape(1)) == 0;
}

// What the screen shows of camera pixels: B, G, R and an opaque alpha.
cv::Mat screenOf(const cv::Mat& pixels)
{
    cv::Mat out;
    cv::cvtColor(pixels, out, pixels.channels() == 1 ? cv::COLOR_GRAY2BGRA : cv::COLOR_RGB2BGRA);
    return out;
}

// The runs applied into screen pixels; empty when they refuse the frame.
cv::Mat appliedToScreen(const RemapRuns& runs, const cv::Mat& frame)
{
    cv::Mat out(runs.region().size(), CV_8UC4);
    if (!runs.applyToScreen(frame, out.data, out.step[0]))
        return cv::Mat();
    return out;
}

} // namespace

class TestRectification : public QObject
{
    Q_OBJECT

private slots:
    void matchesRemap_data();
    void matchesRemap();
    void roundsLikeRemap();
    void stitchingRefusesWhatItCannotRectify_data();
    void stitchingRefusesWhatItCannotRectify();
    void stitchingCutsAgainWhenANeighbourGetsTables();
    void staysInsideTheFrameBuffer_data();
    void staysInsideTheFrameBuffer();
    void rejectsFramesNotFittingTheTables();
    void stitchingFollowsNewTables();
};

void TestRectification::matchesRemap_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("padded");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<int>("seed");
    QTest::addColumn<double>("strength");

    const QRect whole(0, 0, 643, 367);
    const QRect cutOut(37, 21, 520, 300);
    for (int seed = 1; seed <= 3; ++seed) {
        QTest::addRow("grey whole %d", seed) << int(CV_8UC1) << false << whole << seed << 1.0;
        QTest::addRow("colour whole %d", seed) << int(CV_8UC3) << false << whole << seed << 1.0;
        QTest::addRow("grey padded cut-out %d", seed) << int(CV_8UC1) << true << cutOut << seed << 1.0;
        QTest::addRow("colour padded cut-out %d", seed) << int(CV_8UC3) << true << cutOut << seed << 1.0;
    }
    // Much of the picture taken from beyond the frame: replicated border.
    QTest::newRow("grey strong tilt") << int(CV_8UC1) << true << whole << 7 << 6.0;
    QTest::newRow("colour strong tilt") << int(CV_8UC3) << false << cutOut << 8 << 6.0;
    QTest::newRow("region beyond the tables") << int(CV_8UC1) << false << QRect(600, 300, 200, 200) << 4 << 1.0;
}

void TestRectification::matchesRemap()
{
    QFETCH(int, type);
    QFETCH(bool, padded);
    QFETCH(QRect, region);
    QFETCH(int, seed);
    QFETCH(double, strength);

    const cv::Size size(643, 367);
    cv::RNG rng(seed);
    cv::Mat homography = mildHomography(rng, size);
    homography.at<double>(2, 0) *= strength;
    homography.at<double>(2, 1) *= strength;
    const Tables tables = tablesFor(homography, size);
    const cv::Mat frame = randomFrame(rng, size, type, padded);
    QCOMPARE(frame.isContinuous(), !padded);

    const cv::Rect wanted(region.x(), region.y(), region.width(), region.height());
    const RemapRuns runs(tables.x, tables.y, size, wanted);
    const cv::Rect inside = wanted & cv::Rect(cv::Point(), size);
    QCOMPARE(runs.region(), inside);
    // Copied in runs, not pixel by pixel.
    QVERIFY(runs.runCount() * 4 < static_cast<std::size_t>(inside.area()));

    QVERIFY(samePixels(appliedToScreen(runs, frame), screenOf(reference(frame, tables)(inside))));
}

void TestRectification::roundsLikeRemap()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values{0.5f, 1.5f, 2.5f, 3.49999f, 3.5f, -0.5f, -0.51f, -1.5f, 8.5f, 9.5f, 9.49f,
                                    12.0f, 40000.0f, -40000.0f, 2147483520.0f, 1e10f, -1e10f, nan, inf, -inf};
    const int n = static_cast<int>(values.size());
    cv::Mat xs(1, n, CV_32FC1);
    cv::Mat ys(1, n, CV_32FC1);
    for (int i = 0; i < n; ++i) {
        xs.at<float>(0, i) = values[i];
        ys.at<float>(0, i) = values[(i * 7) % n];
    }
    cv::Mat frame(12, 10, CV_8UC1);
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x)
            frame.at<uchar>(y, x) = static_cast<uchar>(x + 10 * y);

    const RemapRuns runs(xs, ys, frame.size(), cv::Rect(0, 0, n, 1));
    const cv::Mat out = appliedToScreen(runs, frame);
    QVERIFY(!out.empty());
    const cv::Mat expected = reference(frame, {xs, ys});
    for (int i = 0; i < n; ++i)
        QVERIFY2(out.at<cv::Vec4b>(0, i)[0] == expected.at<uchar>(0, i),
                 qPrintable(QStringLiteral("x %1, y %2").arg(values[i]).arg(values[(i * 7) % n])));
}

void TestRectification::staysInsideTheFrameBuffer_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rowShift");
    QTest::newRow("grey, identity") << QSize(37, 5) << int(CV_8UC1) << 0;
    QTest::newRow("grey, from the last row") << QSize(37, 5) << int(CV_8UC1) << 100;
    QTest::newRow("colour, from the last row") << QSize(33, 4) << int(CV_8UC3) << 100;
    QTest::newRow("rows shorter than a copy chunk") << QSize(5, 3) << int(CV_8UC1) << 1;
}

void TestRectification::staysInsideTheFrameBuffer()
{
    QFETCH(QSize, size);
    QFETCH(int, type);
    QFETCH(int, rowShift);
    // A frame that ends exactly with its last pixel, like a camera buffer.
    const std::size_t rowBytes = size.width() * CV_ELEM_SIZE(type);
    std::vector<uchar> buffer(rowBytes * size.height());
    cv::Mat frame(size.height(), size.width(), type, buffer.data());
    cv::RNG rng(1);
    rng.fill(frame, cv::RNG::UNIFORM, 0, 256);

    Tables tables{cv::Mat(frame.size(), CV_32FC1), cv::Mat(frame.size(), CV_32FC1)};
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x) {
            tables.x.at<float>(y, x) = static_cast<float>(x);
            tables.y.at<float>(y, x) = static_cast<float>(y + rowShift);
        }
    const RemapRuns runs(tables.x, tables.y, frame.size(), cv::Rect(0, 0, frame.cols, frame.rows));
    QVERIFY(samePixels(appliedToScreen(runs, frame), screenOf(reference(frame, tables))));
}

void TestRectification::rejectsFramesNotFittingTheTables()
{
    const cv::Size size(64, 48);
    cv::RNG rng(3);
    const Tables tables = tablesFor(mildHomography(rng, size), size);
    const RemapRuns runs(tables.x, tables.y, size, cv::Rect(0, 0, 64, 48));
    QVERIFY(appliedToScreen(runs, cv::Mat(48, 63, CV_8UC1, cv::Scalar(1))).empty());
    QVERIFY(appliedToScreen(runs, cv::Mat(48, 64, CV_16UC1, cv::Scalar(1))).empty());
    QVERIFY(appliedToScreen(runs, cv::Mat(48, 64, CV_8UC4, cv::Scalar(1))).empty());
    QVERIFY(appliedToScreen(runs, cv::Mat()).empty());

    QVERIFY(RemapRuns(tables.x, tables.y, size, cv::Rect(70, 0, 10, 10)).isEmpty());
    QVERIFY(RemapRuns(tables.x, cv::Mat(), size, cv::Rect(0, 0, 10, 10)).isEmpty());
    cv::Mat wrongType;
    tables.x.convertTo(wrongType, CV_64F);
    QVERIFY(RemapRuns(wrongType, tables.y, size, cv::Rect(0, 0, 10, 10)).isEmpty());

    // Source pixels picked for larger frames stay inside these.
    const cv::Mat beyond = RemapRuns::nearestSources(cv::Mat(48, 64, CV_32FC1, cv::Scalar(500)),
                                                     cv::Mat(48, 64, CV_32FC1, cv::Scalar(300)), cv::Size(640, 480));
    cv::Mat frame(size, CV_8UC1, cv::Scalar(0));
    frame.at<uchar>(47, 63) = 200;
    const cv::Mat shown = appliedToScreen(RemapRuns(beyond, size, cv::Rect(0, 0, 64, 48)), frame);
    QVERIFY(samePixels(shown, cv::Mat(48, 64, CV_8UC4, cv::Scalar(200, 200, 200, 255))));
}

// A new calibration of a slot replaces what its full-resolution pictures are made with.
void TestRectification::stitchingFollowsNewTables()
{
    const cv::Size size(320, 200);
    cv::RNG rng(11);
    const Tables first = tablesFor(mildHomography(rng, size), size);
    const Tables second = tablesFor(mildHomography(rng, size), size);
    const cv::Mat frame = randomFrame(rng, size, CV_8UC3, false);
    const QImage image(frame.data, size.width, size.height, int(frame.step[0]), QImage::Format_RGB888);
    const QList<QPointF> corners{{50, 5}, {300, 5}, {50, 195}, {300, 195}};
    Stitching stitching;
    stitching.configure(1, 1, QSize(size.width, size.height));
    for (const Tables* tables : {&first, &second}) {
        stitching.setSlot(0, tables->x, tables->y, corners);
        const QRect crop = stitching.cropRect(0);
        const QImage picture = stitching.fullPicture(0, image);
        const cv::Mat shown(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                            std::size_t(picture.bytesPerLine()));
        QVERIFY(samePixels(shown, screenOf(reference(frame, *tables)(cv::Rect(crop.x(), crop.y(), crop.width(),
                                                                             crop.height())))));
    }
}

void TestRectification::stitchingRefusesWhatItCannotRectify_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<int>("tableType");
    QTest::newRow("frame of another size") << 0 << QSize(64, 40) << CV_32FC1;
    QTest::newRow("slot without tables") << 1 << QSize(64, 48) << CV_32FC1;
    QTest::newRow("no such slot") << 7 << QSize(64, 48) << CV_32FC1;
    QTest::newRow("tables of another type") << 0 << QSize(64, 48) << CV_64FC1;
}

void TestRectification::stitchingRefusesWhatItCannotRectify()
{
    QFETCH(int, slot);
    QFETCH(QSize, frameSize);
    QFETCH(int, tableType);
    const cv::Size size(64, 48);
    Tables tables = tablesFor(cv::Mat::eye(3, 3, CV_64F), size);
    tables.x.convertTo(tables.x, tableType);
    tables.y.convertTo(tables.y, tableType);
    Stitching stitching;
    stitching.configure(1, 2, QSize(size.width, size.height));
    stitching.setSlot(0, tables.x, tables.y, {{0, 0}, {40, 0}, {0, 40}, {40, 40}});
    QImage frame(frameSize, QImage::Format_Grayscale8);
    frame.fill(9);
    QVERIFY(!stitching.canRectify(slot, frameSize));
    QVERIFY(stitching.fullPicture(slot, frame).isNull());
}

// In a row the last camera's cut-out reaches the frame's right edge; once a
// camera beyond it is calibrated, it ends where that neighbour begins.
void TestRectification::stitchingCutsAgainWhenANeighbourGetsTables()
{
    const cv::Size size(64, 48);
    const Tables tables = tablesFor(cv::Mat::eye(3, 3, CV_64F), size);
    Stitching stitching;
    stitching.configure(1, 2, QSize(size.width, size.height));
    stitching.setSlot(0, tables.x, tables.y, {{0, 0}, {40, 0}, {0, 40}, {40, 40}});
    QCOMPARE(stitching.cropRect(0), QRect(0, 0, 64, 48));
    stitching.setSlot(1, tables.x, tables.y, {{10, 0}, {50, 0}, {10, 40}, {50, 40}});
    QCOMPARE(stitching.cropRect(0), QRect(0, 0, 40, 48));
    QCOMPARE(stitching.cropRect(1), QRect(10, 0, 54, 48));

    QImage frame(64, 48, QImage::Format_Grayscale8);
    frame.fill(77);
    const QImage shown = stitching.fullPicture(1, frame);
    QCOMPARE(shown.size(), QSize(54, 48));
    QCOMPARE(shown.pixel(53, 47), qRgb(77, 77, 77));
}

QTEST_MAIN(TestRectification)
#include "test_rectification.moc"
