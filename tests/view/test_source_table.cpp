#include "SourceTable.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const cv::Size tableSize(640, 360);

using Picker = std::function<cv::Vec2w(int x, int y)>;

// The table of source pixels written out entry by entry: the truth the
// table kept in runs must give back.
cv::Mat plainTable(const Picker& pick)
{
    cv::Mat table(tableSize, CV_16UC2);
    for (int y = 0; y < tableSize.height; ++y)
        for (int x = 0; x < tableSize.width; ++x)
            table.at<cv::Vec2w>(y, x) = pick(x, y);
    return table;
}

cv::Vec2w clampedPixel(double x, double y)
{
    const auto index = [](double value, int extent) {
        return std::uint16_t(std::clamp(int(std::lround(value)), 0, extent - 1));
    };
    return cv::Vec2w(index(x, tableSize.width), index(y, tableSize.height));
}

// A mild tilt and a little keystone, as a camera's calibration has them;
// the corners reach past the frame, where the border is replicated.
cv::Vec2w tilted(int x, int y)
{
    const double w = 1 + 2e-5 * x - 1e-5 * y;
    return clampedPixel((0.97 * x - 0.02 * y - 12) / w, (0.03 * x + 1.02 * y - 8) / w);
}

} // namespace

Q_DECLARE_METATYPE(Picker)

class SourceTableTest : public QObject
{
    Q_OBJECT

private slots:
    void givesBackEveryEntry_data();
    void givesBackEveryEntry();
    void mildPerspectiveTakesLittleMemory();
    void otherTablesAreEmpty();
};

void SourceTableTest::givesBackEveryEntry_data()
{
    QTest::addColumn<Picker>("pick");
    QTest::newRow("mild perspective") << Picker(tilted);
    QTest::newRow("identity") << Picker([](int x, int y) { return cv::Vec2w(std::uint16_t(x), std::uint16_t(y)); });
    QTest::newRow("enlarged: every pixel twice") << Picker([](int x, int y) { return clampedPixel(x / 2, y / 2); });
    QTest::newRow("mirrored") << Picker([](int x, int y) { return clampedPixel(tableSize.width - 1 - x, y); });
    QTest::newRow("quarter turn") << Picker([](int x, int y) { return clampedPixel(y, x); });
    QTest::newRow("scattered") << Picker([](int x, int y) {
        return cv::Vec2w(std::uint16_t((x * 7919 + y * 104729) % tableSize.width),
                         std::uint16_t((x * 31 + y * 17) % tableSize.height));
    });
    QTest::newRow("all one pixel (border)") << Picker([](int, int) { return cv::Vec2w(0, 0); });
}

void SourceTableTest::givesBackEveryEntry()
{
    QFETCH(Picker, pick);
    const cv::Mat truth = plainTable(pick);
    const SourceTable table(truth);
    QCOMPARE(table.size(), tableSize);

    cv::Mat rows(tableSize, CV_16UC2);
    for (int y = 0; y < tableSize.height; ++y)
        table.row(y, rows.ptr<cv::Vec2w>(y));
    QCOMPARE(cv::countNonZero(rows.reshape(1) != truth.reshape(1)), 0);
    for (const cv::Point& entry : {cv::Point(0, 0), cv::Point(639, 0), cv::Point(0, 359), cv::Point(639, 359),
                                   cv::Point(321, 177)})
        QVERIFY(table.at(entry.x, entry.y) == truth.at<cv::Vec2w>(entry));

    for (const cv::Rect& part : {cv::Rect(0, 0, 640, 360), cv::Rect(37, 11, 201, 95), cv::Rect(639, 359, 1, 1)}) {
        const cv::Mat cut = table.region(part);
        QCOMPARE(cut.type(), CV_16UC2);
        QCOMPARE(cut.size(), part.size());
        QCOMPARE(cv::countNonZero(cut.reshape(1) != truth(part).reshape(1)), 0);
    }
}

// What a calibrated slot keeps for as long as it is calibrated: a small part
// of the plain table, which is 4 bytes an entry.
void SourceTableTest::mildPerspectiveTakesLittleMemory()
{
    const cv::Mat truth = plainTable(tilted);
    const std::size_t plainBytes = truth.total() * truth.elemSize();
    const SourceTable table(truth);
    QVERIFY2(table.bytes() * 4 < plainBytes, qPrintable(QString::number(table.bytes())));
    // A table with nothing to join is never kept in more than its plain memory.
    const cv::Mat scattered = plainTable([](int x, int y) { return clampedPixel(y, x); });
    QVERIFY(SourceTable(scattered).bytes() <= plainBytes);
}

void SourceTableTest::otherTablesAreEmpty()
{
    QVERIFY(SourceTable().isEmpty());
    QVERIFY(SourceTable(cv::Mat()).isEmpty());
    QVERIFY(SourceTable(cv::Mat(tableSize, CV_32FC2, cv::Scalar(1, 1))).isEmpty());
    QVERIFY(SourceTable(cv::Mat(tableSize, CV_16UC1, cv::Scalar(1))).isEmpty());
}

QTEST_APPLESS_MAIN(SourceTableTest)
#include "test_source_table.moc"
