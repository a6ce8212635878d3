#include "AddressSpaceLimit.h"
#include "RemapTables.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Size)

namespace {

// A camera's rectification as calibration produces it: the quadrilateral
// `from` (TL, TR, BL, BR) moved onto the rectangle `to`.
cv::Mat perspective(std::array<cv::Point2f, 4> from, std::array<cv::Point2f, 4> to)
{
    return cv::getPerspectiveTransform(from.data(), to.data(), cv::DECOMP_LU);
}

double largestDifference(const cv::Mat& a, const cv::Mat& b)
{
    return cv::norm(a, b, cv::NORM_INF);
}

} // namespace

class TestRemapTables : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithReference_data();
    void agreesWithReference();
    void sendsEveryPixelBackThroughTheMatrix();
    void refusesUnusableMatrices_data();
    void refusesUnusableMatrices();
    void reusesBuffersOfTheRightShape();
    void buildsSeveralCamerasTogether();
    void refusesUnsupportedFrameSizes_data();
    void refusesUnsupportedFrameSizes();
    void tablesBeyondTheMemoryAreReleased();
};

void TestRemapTables::agreesWithReference_data()
{
    QTest::addColumn<cv::Mat>("matrix");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("keystone 2560x1440")
        << perspective({{{100, 50}, {600, 60}, {90, 400}, {610, 410}}},
                       {{{100, 50}, {600, 50}, {100, 410}, {600, 410}}})
        << 2560 << 1440;
    QTest::newRow("identity, odd size") << cv::Mat(cv::Mat::eye(3, 3, CV_64F)) << 37 << 11;
    QTest::newRow("strong tilt 1280x960")
        << perspective({{{200, 100}, {1100, 40}, {150, 900}, {1200, 820}}},
                       {{{200, 100}, {1100, 100}, {200, 860}, {1100, 860}}})
        << 1280 << 960;
    // The horizon crosses the picture: weights near zero map to 0 in both.
    QTest::newRow("horizon inside")
        << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0, 0, 0, 1, 0, 0.01, 0, 1)) << 400 << 30;
    QTest::newRow("single row") << cv::Mat((cv::Mat_<double>(3, 3) << 2, 0.1, 5, 0, 1, 0, 1e-4, 0, 1)) << 640
                                << 1;
}

void TestRemapTables::agreesWithReference()
{
    QFETCH(cv::Mat, matrix);
    QFETCH(int, width);
    QFETCH(int, height);

    cv::Mat map1, map2, expected1, expected2;
    QVERIFY(buildMaps(matrix, cv::Size(width, height), map1, map2));
    QVERIFY(buildMapsReference(matrix, cv::Size(width, height), expected1, expected2));

    QCOMPARE(map1.type(), CV_32FC1);
    QCOMPARE(map2.type(), CV_32FC1);
    QCOMPARE(map1.rows, height);
    QCOMPARE(map1.cols, width);
    QCOMPARE(map2.size(), map1.size());
    // The tables' values are far beyond a pixel where the weight is small, so
    // compare relative to the value itself there.
    cv::Mat scale1 = cv::max(cv::abs(expected1), 1000.0) / 1000.0;
    cv::Mat scale2 = cv::max(cv::abs(expected2), 1000.0) / 1000.0;
    cv::Mat error1 = cv::abs(map1 - expected1) / scale1;
    cv::Mat error2 = cv::abs(map2 - expected2) / scale2;
    double worst1 = 0, worst2 = 0;
    cv::minMaxLoc(error1, nullptr, &worst1);
    cv::minMaxLoc(error2, nullptr, &worst2);
    QVERIFY2(worst1 <= 1e-3, qPrintable(QString::number(worst1)));
    QVERIFY2(worst2 <= 1e-3, qPrintable(QString::number(worst2)));
}

void TestRemapTables::sendsEveryPixelBackThroughTheMatrix()
{
    const cv::Mat matrix = perspective({{{100, 50}, {600, 60}, {90, 400}, {610, 410}}},
                                       {{{100, 50}, {600, 50}, {100, 410}, {600, 410}}});
    cv::Mat map1, map2;
    QVERIFY(buildMaps(matrix, cv::Size(2560, 1440), map1, map2));

    // The camera point a rectified pixel is taken from must land on that
    // pixel when the matrix carries it forward.
    for (int y = 0; y < 1440; y += 97) {
        for (int x = 0; x < 2560; x += 131) {
            const std::vector<cv::Point2f> source{{map1.at<float>(y, x), map2.at<float>(y, x)}};
            std::vector<cv::Point2f> there;
            cv::perspectiveTransform(source, there, matrix);
            QVERIFY2(std::abs(there[0].x - x) < 2e-3 && std::abs(there[0].y - y) < 2e-3,
                     qPrintable(QString("(%1, %2) -> (%3, %4)").arg(x).arg(y).arg(there[0].x).arg(there[0].y)));
        }
    }
    // The marked corners are where the rectangle's corners come from.
    QVERIFY(std::abs(map1.at<float>(50, 600) - 600) < 1e-3 && std::abs(map2.at<float>(50, 600) - 60) < 1e-3);
    QVERIFY(std::abs(map1.at<float>(410, 100) - 90) < 1e-3 && std::abs(map2.at<float>(410, 100) - 400) < 1e-3);
}

void TestRemapTables::refusesUnusableMatrices_data()
{
    QTest::addColumn<cv::Mat>("matrix");
    QTest::addColumn<int>("width");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("empty") << cv::Mat() << 64;
    QTest::newRow("2x3") << cv::Mat(cv::Mat::eye(2, 3, CV_64F)) << 64;
    QTest::newRow("singular") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 2, 3, 2, 4, 6, 0, 0, 1)) << 64;
    QTest::newRow("zero") << cv::Mat(cv::Mat::zeros(3, 3, CV_64F)) << 64;
    QTest::newRow("NaN") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0, nan, 0, 1, 0, 0, 0, 1)) << 64;
    QTest::newRow("three channels") << cv::Mat(3, 3, CV_64FC3, cv::Scalar(1, 0, 0)) << 64;
    QTest::newRow("empty size") << cv::Mat(cv::Mat::eye(3, 3, CV_64F)) << 0;
}

void TestRemapTables::refusesUnusableMatrices()
{
    QFETCH(cv::Mat, matrix);
    QFETCH(int, width);

    cv::Mat map1(4, 4, CV_32FC1, cv::Scalar(7));
    cv::Mat map2(4, 4, CV_32FC1, cv::Scalar(8));
    QVERIFY(!buildMaps(matrix, cv::Size(width, 48), map1, map2));
    QCOMPARE(map1.size(), cv::Size(4, 4));
    QCOMPARE(map1.at<float>(0, 0), 7.0f);
    QCOMPARE(map2.at<float>(3, 3), 8.0f);

    cv::Mat ref1, ref2;
    QVERIFY(!buildMapsReference(matrix, cv::Size(width, 48), ref1, ref2));
}

void TestRemapTables::reusesBuffersOfTheRightShape()
{
    const cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, 5, 0, 1, -3, 0, 0, 1);
    cv::Mat map1(20, 30, CV_32FC1), map2(20, 30, CV_32FC1);
    const uchar* before = map1.data;
    QVERIFY(buildMaps(shift, cv::Size(30, 20), map1, map2));
    QCOMPARE(map1.data, before);
    QCOMPARE(map1.at<float>(4, 10), 5.0f);
    QCOMPARE(map2.at<float>(4, 10), 7.0f);

    // Another size: new tables of that size.
    QVERIFY(buildMaps(shift, cv::Size(8, 6), map1, map2));
    QCOMPARE(map1.size(), cv::Size(8, 6));
    QCOMPARE(map2.at<float>(5, 7), 8.0f);
}

void TestRemapTables::buildsSeveralCamerasTogether()
{
    std::vector<MapJob> jobs(4);
    jobs[0].matrix = perspective({{{100, 50}, {600, 60}, {90, 400}, {610, 410}}},
                                 {{{100, 50}, {600, 50}, {100, 410}, {600, 410}}});
    jobs[1].matrix = cv::Mat::zeros(3, 3, CV_64F); // unusable: the others still get theirs
    jobs[2].matrix = (cv::Mat_<double>(3, 3) << 1, 0, 5, 0, 1, -3, 0, 0, 1);
    jobs[3].matrix = jobs[0].matrix;
    for (MapJob& job : jobs)
        job.size = cv::Size(320, 181);
    jobs[3].size = cv::Size(97, 3);

    buildMapsTogether(jobs);

    QVERIFY(jobs[0].built);
    QVERIFY(!jobs[1].built);
    QCOMPARE(jobs[1].failure, MapJob::Failure::Matrix);
    QVERIFY(jobs[2].built);
    QVERIFY(jobs[3].built);
    for (int i : {0, 2, 3}) {
        cv::Mat expected1, expected2;
        QVERIFY(buildMapsReference(jobs[i].matrix, jobs[i].size, expected1, expected2));
        QVERIFY(largestDifference(jobs[i].map1, expected1) <= 1e-3);
        QVERIFY(largestDifference(jobs[i].map2, expected2) <= 1e-3);
    }
}

void TestRemapTables::refusesUnsupportedFrameSizes_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::newRow("100000 square") << cv::Size(100000, 100000);
    QTest::newRow("wider than 65535") << cv::Size(65536, 1);
    QTest::newRow("taller than 65535") << cv::Size(1, 65536);
    QTest::newRow("more pixels than a frame may have") << cv::Size(30000, 30000);
    QTest::newRow("no height") << cv::Size(64, 0);
    QTest::newRow("negative width") << cv::Size(-64, 48);
}

// Nothing is allocated for a size that is refused, and a job of a
// refused size leaves the others in the batch alone.
void TestRemapTables::refusesUnsupportedFrameSizes()
{
    QFETCH(cv::Size, size);
    std::vector<MapJob> jobs(2);
    for (MapJob& job : jobs)
        job.matrix = cv::Mat::eye(3, 3, CV_64F);
    jobs[0].size = size;
    jobs[1].size = cv::Size(64, 48);

    buildMapsTogether(jobs);

    QVERIFY(!jobs[0].built);
    QCOMPARE(jobs[0].failure, MapJob::Failure::Size);
    QVERIFY(jobs[0].map1.empty() && jobs[0].map2.empty());
    QVERIFY(jobs[1].built);
    QCOMPARE(jobs[1].map1.size(), cv::Size(64, 48));

    cv::Mat ref1, ref2;
    QVERIFY(!buildMapsReference(jobs[0].matrix, size, ref1, ref2));
}

void TestRemapTables::tablesBeyondTheMemoryAreReleased()
{
    if (!AddressSpaceLimit::available())
        QSKIP("the sanitizers need the whole address space");
    std::vector<MapJob> jobs(2);
    for (MapJob& job : jobs)
        job.matrix = cv::Mat::eye(3, 3, CV_64F);
    // Two tables of 1 GiB each, with a quarter of that to spare.
    jobs[0].size = cv::Size(65535, 4096);
    jobs[1].size = cv::Size(64, 48);
    {
        const AddressSpaceLimit limit(256 << 20);
        QVERIFY(limit.isActive());
        buildMapsTogether(jobs);
    }
    QVERIFY(!jobs[0].built);
    QCOMPARE(jobs[0].failure, MapJob::Failure::Memory);
    QVERIFY(jobs[0].map1.empty() && jobs[0].map2.empty());
    QVERIFY(jobs[1].built);
    QCOMPARE(jobs[1].map2.at<float>(47, 63), 47.0f);
}

QTEST_GUILESS_MAIN(TestRemapTables)
#include "test_remap_tables.moc"
