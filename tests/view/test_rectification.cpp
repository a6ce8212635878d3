#include "AddressSpaceLimit.h"
#include "FrameConversion.h"
#include "FrameRectifier.h"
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

} // namespace

class TestRectification : public QObject
{
    Q_OBJECT

private slots:
    void matchesRemap_data();
    void matchesRemap();
    void roundsLikeRemap();
    void stitchingShowsWhatItCannotRectifyAsItIs_data();
    void stitchingShowsWhatItCannotRectifyAsItIs();
    void stitchingCutsAgainWhenANeighbourGetsTables();
    void staysInsideTheFrameBuffer_data();
    void staysInsideTheFrameBuffer();
    void rejectsFramesNotFittingTheTables();
    void rectifierFollowsCropAndTables();
    void rectifierLeavesHeldResultAlone();
    void rectifierOutOfMemoryShowsTheFrameUnrectified();
    void matOverKeepsRowLength();
    void pixmapShowsTheFrame_data();
    void pixmapShowsTheFrame();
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
    QTest::newRow("four channels") << int(CV_8UC4) << true << cutOut << 9 << 1.0;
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

    cv::Mat out;
    QVERIFY(runs.apply(frame, out));
    QVERIFY(samePixels(out, reference(frame, tables)(inside)));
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
    cv::Mat out;
    QVERIFY(runs.apply(frame, out));
    const cv::Mat expected = reference(frame, {xs, ys});
    for (int i = 0; i < n; ++i)
        QVERIFY2(out.at<uchar>(0, i) == expected.at<uchar>(0, i),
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
    cv::Mat out;
    QVERIFY(runs.apply(frame, out));
    QVERIFY(samePixels(out, reference(frame, tables)));
}

void TestRectification::rejectsFramesNotFittingTheTables()
{
    const cv::Size size(64, 48);
    cv::RNG rng(3);
    const Tables tables = tablesFor(mildHomography(rng, size), size);
    const RemapRuns runs(tables.x, tables.y, size, cv::Rect(0, 0, 64, 48));
    cv::Mat out;
    QVERIFY(!runs.apply(cv::Mat(48, 63, CV_8UC1, cv::Scalar(1)), out));
    QVERIFY(!runs.apply(cv::Mat(48, 64, CV_16UC1, cv::Scalar(1)), out));
    QVERIFY(!runs.apply(cv::Mat(), out));
    QVERIFY(out.empty());

    QVERIFY(RemapRuns(tables.x, tables.y, size, cv::Rect(70, 0, 10, 10)).isEmpty());
    QVERIFY(RemapRuns(tables.x, cv::Mat(), size, cv::Rect(0, 0, 10, 10)).isEmpty());
    cv::Mat wrongType;
    tables.x.convertTo(wrongType, CV_64F);
    QVERIFY(RemapRuns(wrongType, tables.y, size, cv::Rect(0, 0, 10, 10)).isEmpty());

    FrameRectifier rectifier;
    QVERIFY(rectifier.rectify(cv::Mat(40, 64, CV_8UC1, cv::Scalar(1)), tables.x, tables.y, QRect(0, 0, 10, 10))
                .empty());
    QVERIFY(rectifier.rectify(cv::Mat(48, 64, CV_8UC1, cv::Scalar(1)), tables.x, tables.y, QRect()).empty());
}

void TestRectification::rectifierFollowsCropAndTables()
{
    const cv::Size size(320, 200);
    cv::RNG rng(11);
    Tables tables = tablesFor(mildHomography(rng, size), size);
    const cv::Mat frame = randomFrame(rng, size, CV_8UC3, true);
    FrameRectifier rectifier;

    const QRect first(10, 10, 200, 150);
    QVERIFY(samePixels(rectifier.rectify(frame, tables.x, tables.y, first), reference(frame, tables)(cv::Rect(10, 10, 200, 150))));
    const QRect second(50, 5, 250, 190);
    QVERIFY(samePixels(rectifier.rectify(frame, tables.x, tables.y, second), reference(frame, tables)(cv::Rect(50, 5, 250, 190))));

    // A new calibration written into the same table memory.
    const Tables other = tablesFor(mildHomography(rng, size), size);
    other.x.copyTo(tables.x);
    other.y.copyTo(tables.y);
    rectifier.invalidate();
    QVERIFY(samePixels(rectifier.rectify(frame, tables.x, tables.y, second), reference(frame, other)(cv::Rect(50, 5, 250, 190))));
}

void TestRectification::rectifierLeavesHeldResultAlone()
{
    const cv::Size size(160, 120);
    cv::RNG rng(5);
    const Tables tables = tablesFor(mildHomography(rng, size), size);
    FrameRectifier rectifier;
    const QRect crop(0, 0, 160, 120);
    const cv::Mat dark(size, CV_8UC1, cv::Scalar(10));
    const cv::Mat held = rectifier.rectify(dark, tables.x, tables.y, crop);
    const cv::Mat next = rectifier.rectify(cv::Mat(size, CV_8UC1, cv::Scalar(200)), tables.x, tables.y, crop);
    QVERIFY(held.data != next.data);
    QCOMPARE(cv::countNonZero(held != 10), 0);
    QCOMPARE(cv::countNonZero(next != 200), 0);
}

// Tables that send every pixel somewhere other than beside its neighbour's
// source give one run per pixel: far more memory than the tables allowed.
void TestRectification::rectifierOutOfMemoryShowsTheFrameUnrectified()
{
    if (!AddressSpaceLimit::available())
        QSKIP("the sanitizers need the whole address space");
    const cv::Size size(4096, 4096);
    Tables scattered{cv::Mat(size, CV_32FC1), cv::Mat(size, CV_32FC1)};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            scattered.x.at<float>(y, x) = float((x * 2) % size.width);
            scattered.y.at<float>(y, x) = float(y);
        }
    }
    const cv::Mat frame(size, CV_8UC1, cv::Scalar(9));
    FrameRectifier rectifier;
    const QRect crop(0, 0, size.width, size.height);
    {
        const AddressSpaceLimit limit(64 << 20);
        QVERIFY(limit.isActive());
        QVERIFY(rectifier.rectify(frame, scattered.x, scattered.y, crop).empty());
    }
    // With the memory back, the same call goes through.
    const cv::Mat rectified = rectifier.rectify(frame, scattered.x, scattered.y, crop);
    QCOMPARE(rectified.size(), size);
    QCOMPARE(cv::countNonZero(rectified != 9), 0);
}

void TestRectification::matOverKeepsRowLength()
{
    // Five RGB pixels are 15 bytes; QImage pads each row to 16.
    QImage image(5, 3, QImage::Format_RGB888);
    image.fill(Qt::black);
    image.setPixel(4, 2, qRgb(1, 2, 3));
    const cv::Mat mat = FrameConversion::matOver(image);
    QCOMPARE(mat.type(), CV_8UC3);
    QCOMPARE(mat.step[0], std::size_t(16));
    QVERIFY(mat.data == image.constBits());
    QCOMPARE(mat.at<cv::Vec3b>(2, 4), cv::Vec3b(1, 2, 3));

    QCOMPARE(FrameConversion::matOver(QImage(8, 8, QImage::Format_Grayscale8)).type(), CV_8UC1);
    QVERIFY(FrameConversion::matOver(QImage(8, 8, QImage::Format_Mono)).empty());
    QVERIFY(FrameConversion::matOver(QImage()).empty());
    QVERIFY(FrameConversion::imageOver(cv::Mat(4, 4, CV_8UC3), QImage::Format_Grayscale8).isNull());
}

void TestRectification::pixmapShowsTheFrame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("format");
    QTest::newRow("grey") << int(CV_8UC1) << int(QImage::Format_Grayscale8);
    QTest::newRow("colour") << int(CV_8UC3) << int(QImage::Format_RGB888);
}

void TestRectification::pixmapShowsTheFrame()
{
    QFETCH(int, type);
    QFETCH(int, format);
    cv::RNG rng(2);
    const cv::Mat frame = randomFrame(rng, cv::Size(37, 21), type, true);
    const QImage::Format imageFormat = static_cast<QImage::Format>(format);

    const QImage over = FrameConversion::imageOver(frame, imageFormat);
    QVERIFY(over.constBits() == frame.data);
    const QPixmap pixmap = FrameConversion::toPixmap(frame, imageFormat);
    QCOMPARE(pixmap.size(), QSize(37, 21));
    const QImage shown = pixmap.toImage().convertToFormat(imageFormat);
    for (int y = 0; y < frame.rows; ++y)
        QVERIFY(std::memcmp(shown.constScanLine(y), frame.ptr(y), frame.cols * frame.elemSize()) == 0);
}

void TestRectification::stitchingShowsWhatItCannotRectifyAsItIs_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QSize>("frameSize");
    QTest::newRow("frame of another size") << 0 << QSize(64, 40);
    QTest::newRow("slot without tables") << 1 << QSize(64, 48);
    QTest::newRow("no such slot") << 7 << QSize(64, 48);
}

void TestRectification::stitchingShowsWhatItCannotRectifyAsItIs()
{
    QFETCH(int, slot);
    QFETCH(QSize, frameSize);
    const cv::Size size(64, 48);
    const Tables tables = tablesFor(cv::Mat::eye(3, 3, CV_64F), size);
    Stitching stitching;
    stitching.configure(1, 2, QSize(size.width, size.height));
    stitching.setSlot(0, tables.x, tables.y, {{0, 0}, {40, 0}, {0, 40}, {40, 40}});
    QImage frame(frameSize, QImage::Format_Grayscale8);
    frame.fill(9);
    cv::Mat keep;
    const QImage shown = stitching.rectified(slot, frame, keep);
    QVERIFY(shown.constBits() == frame.constBits());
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
    cv::Mat keep;
    const QImage shown = stitching.rectified(1, frame, keep);
    QCOMPARE(shown.size(), QSize(54, 48));
    QCOMPARE(qGray(shown.pixel(0, 0)), 77);
}

QTEST_MAIN(TestRectification)
#include "test_rectification.moc"
