#include "GreyRows.h"

#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

// The grey of colour rows is what OpenCV's own conversion makes of them, to
// the byte: a grey snapshot must not change with the way it is converted.
class TestGreyRows : public QObject
{
    Q_OBJECT

private slots:
    void isOpenCvsGrey_data();
    void isOpenCvsGrey();
};

void TestGreyRows::isOpenCvsGrey_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("padding"); // bytes after each row, colour and grey
    QTest::addColumn<bool>("everyColour");
    QTest::newRow("every colour once") << 4096 << 4096 << 0 << true;
    QTest::newRow("narrower than a vector") << 7 << 5 << 0 << false;
    QTest::newRow("whole vectors") << 64 << 9 << 0 << false;
    QTest::newRow("vectors and a tail, padded rows") << 157 << 33 << 12 << false;
    QTest::newRow("one pixel") << 1 << 1 << 3 << false;
}

void TestGreyRows::isOpenCvsGrey()
{
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(int, padding);
    QFETCH(bool, everyColour);
    cv::Mat colourMemory(rows, width * 4 + padding, CV_8UC1);
    cv::Mat colour(rows, width, CV_8UC4, colourMemory.data, colourMemory.step);
    if (everyColour) {
        // Blue, green and red run through every combination; the unused
        // byte changes too, and must change nothing.
        for (int i = 0; i < width * rows; ++i) {
            uchar* pixel = colour.ptr<uchar>(i / width) + 4 * (i % width);
            pixel[0] = uchar(i);
            pixel[1] = uchar(i >> 8);
            pixel[2] = uchar(i >> 16);
            pixel[3] = uchar(i * 7);
        }
    } else {
        cv::randu(colourMemory, 0, 256);
    }
    cv::Mat expected;
    cv::cvtColor(colour, expected, cv::COLOR_BGRA2GRAY);

    cv::Mat greyMemory(rows, width + padding, CV_8UC1, cv::Scalar(0x5a));
    GreyRows::fromColour(colour.data, qsizetype(colour.step), greyMemory.data, qsizetype(greyMemory.step), width,
                         rows);
    const cv::Mat grey = greyMemory.colRange(0, width);
    QCOMPARE(cv::countNonZero(grey != expected), 0);
    // The padding after each row is left as it was.
    if (padding > 0)
        QCOMPARE(cv::countNonZero(greyMemory.colRange(width, width + padding) != 0x5a), 0);
}

QTEST_APPLESS_MAIN(TestGreyRows)
#include "test_grey_rows.moc"
