// The mark lines: how each mark writes itself, how lines are read back, and
// the mark file's bytes.
#include "ArcMark.h"
#include "CircleMark.h"
#include "CoordinatesMark.h"
#include "EllipseMark.h"
#include "HLineMark.h"
#include "InteractiveScene.h"
#include "ItemType.h"
#include "LineMark.h"
#include "MarkFile.h"
#include "MarkKinds.h"
#include "MeasureKind.h"
#include "MarkLine.h"
#include "PolygonMark.h"
#include "RectangleMark.h"
#include "TextMark.h"
#include "VLineMark.h"

#include <QBuffer>
#include <QGraphicsSceneMouseEvent>
#include <QtTest>

namespace {

std::unique_ptr<Mark> read(const QString& line)
{
    return MarkFile::markFromLine(line, nullptr);
}

} // namespace

class TestMarkLines : public QObject
{
    Q_OBJECT

private slots:
    void kindCodesAreFixed();
    void everyKindAnswersToItsRow_data();
    void everyKindAnswersToItsRow();
    void everyToolHasAKind();
    void cornerMarkLine();
    void numbersInGFormat_data();
    void numbersInGFormat();
    void roundTrip_data();
    void roundTrip();
    void tooFewFieldsGiveNoMark_data();
    void tooFewFieldsGiveNoMark();
    void trianglePolygon();
    void doubleBlankShiftsFields();
    void unreadableFields_data();
    void unreadableFields();
    void textLineRoundTrip();
    void textLineKeepsPercentSigns();
    void dateTimeOverlayReadBack();
    void textLineRejected_data();
    void textLineRejected();
    void readLines();
    void writeSkipsDisabledMarks();
};

// The codes travel as plain integers (the scene's creation mode and its
// finished signal), so the tests name them and this list holds their values.
void TestMarkLines::kindCodesAreFixed()
{
    using namespace ItemType;
    const QList<int> codes{Idle, Line, Circle, Rectangle, Arc, HLine, Coordinates, Polygon, Ellipse, Barcode, DateTime};
    QCOMPARE(codes, (QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
}

// The kinds' table against the marks themselves: the class a row makes
// carries the row's code and writes the row's word, and each name finds the row.
void TestMarkLines::everyKindAnswersToItsRow_data()
{
    QTest::addColumn<int>("row");
    for (const MarkKind* kind = MarkKinds::begin(); kind != MarkKinds::end(); ++kind)
        QTest::newRow(kind->typeWord ? kind->typeWord : kind->action) << int(kind - MarkKinds::begin());
}

void TestMarkLines::everyKindAnswersToItsRow()
{
    QFETCH(int, row);
    const MarkKind& kind = MarkKinds::begin()[row];
    const std::unique_ptr<Mark> made = kind.make(nullptr);
    QVERIFY(made);
    QCOMPARE(made->itemType, int(kind.code));
    if (kind.tool != MeasureKind::None) {
        QCOMPARE(MarkKinds::ofTool(kind.tool), &kind);
        QCOMPARE(MeasureKinds::newMark(kind.tool, nullptr)->itemType, int(kind.code));
        QCOMPARE(MeasureKinds::pointCount(kind.tool), kind.points);
        QVERIFY(kind.action);
    }
    if (!kind.typeWord) {
        QVERIFY(!kind.read);
        return;
    }
    QCOMPARE(MarkKinds::ofTypeWord(kind.typeWord), &kind);
    const QVector<QPointF> corners{{10, 20}, {110, 20}, {60, 90}};
    made->setDefiningPoints(corners.mid(0, kind.points));
    const QString line = made->toLine();
    QCOMPARE(MarkLine::parse(line).typeWord(), QString::fromLatin1(kind.typeWord));
    if (kind.points == 0)
        return; // a polygon placed with no points yet is no line to read (the round trip reads one)
    const std::unique_ptr<Mark> readBack = read(line);
    QVERIFY2(readBack, qPrintable(line));
    QCOMPARE(typeid(*readBack).name(), typeid(*made).name());
}

void TestMarkLines::everyToolHasAKind()
{
    for (const MeasureKind tool : {MeasureKind::Line, MeasureKind::HorizontalLine, MeasureKind::VerticalLine,
                                   MeasureKind::Rectangle, MeasureKind::Ellipse, MeasureKind::Circle,
                                   MeasureKind::Arc, MeasureKind::Polygon, MeasureKind::ScaleLine})
        QVERIFY2(MarkKinds::ofTool(tool), qPrintable(QString::number(int(tool))));
    QVERIFY(!MarkKinds::ofTool(MeasureKind::None));
    QVERIFY(!MarkKinds::ofTypeWord(QStringLiteral("Text")));
    QVERIFY(!MarkKinds::ofTypeWord(QStringLiteral("line")));
}

void TestMarkLines::cornerMarkLine()
{
    CoordinatesMark mark(nullptr);
    mark.setPoint(QPointF(512.25, 300));
    QCOMPARE(mark.toLine(), QStringLiteral("Coordinates #0000ff 1 1 | 512.25 300"));
}

void TestMarkLines::numbersInGFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("readBack");
    QTest::newRow("six significant digits") << 1234.5678 << "1234.57" << 1234.57;
    QTest::newRow("exponent for large") << 1234567.0 << "1.23457e+06" << 1234570.0;
    QTest::newRow("exponent for tiny") << 0.0000123 << "1.23e-05" << 0.0000123;
    QTest::newRow("no trailing zeros") << 300.0 << "300" << 300.0;
    QTest::newRow("negative") << -0.5 << "-0.5" << -0.5;
}

void TestMarkLines::numbersInGFormat()
{
    QFETCH(double, value);
    QFETCH(QString, written);
    QFETCH(double, readBack);

    CoordinatesMark mark(nullptr);
    mark.setPoint(QPointF(value, 0));
    const QString line = mark.toLine();
    QCOMPARE(line, QStringLiteral("Coordinates #0000ff 1 1 | %1 0").arg(written));

    const auto copy = CoordinatesMark::fromLine(MarkLine::parse(line), nullptr);
    QVERIFY(copy);
    QCOMPARE(copy->point().x(), readBack);
}

void TestMarkLines::roundTrip_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<double>("z");
    using namespace ItemType;
    QTest::newRow("arc") << "Arc #ff0000 1 1 | 100 100 0 100 100 0" << int(Arc) << "Arc Mark" << 5.0;
    QTest::newRow("circle") << "Circle #ffff00 1 1 | 0 10 10 0 20 10" << int(Circle) << "Circle Mark" << 5.0;
    QTest::newRow("corner") << "Coordinates #0000ff 1 1 | 512.25 300" << int(Coordinates) << "Coordinates" << 5.0;
    QTest::newRow("ellipse") << "Ellipse #ff0000 1 0 30 | 10 20 110 70" << int(Ellipse) << "Ellispe Mark" << 5.0;
    QTest::newRow("horizontal") << "HLine #00ff00 1 1 | 0 300" << int(HLine) << "Horizontal Line Mark" << 5.0;
    QTest::newRow("line") << "Line #ff0000 3 1 | 100 100 400 500" << int(Line) << "Line Mark" << 1000.0;
    QTest::newRow("polygon") << "Polygon #00ff00 3 1 3 | 0 0 10 0 0 10 " << int(Polygon) << "Polygon Mark" << 5.0;
    QTest::newRow("rectangle") << "Rectangle #0000ff 1 1 -12.5 | 10 20 110 70" << int(Rectangle) << "Rectangle Mark"
                               << 5.0;
    QTest::newRow("vertical") << "VLine #00ff00 1 0 | 250 0" << int(Line) << "Vertical Line Mark" << 5.0;
    QTest::newRow("other colour") << "Coordinates #12ab9f 2 0 | 1 2" << int(Coordinates) << "Coordinates" << 5.0;
}

void TestMarkLines::roundTrip()
{
    QFETCH(QString, line);
    QFETCH(int, itemType);
    QFETCH(QString, toolTip);
    QFETCH(double, z);

    const std::unique_ptr<Mark> mark = read(line);
    QVERIFY(mark);
    QCOMPARE(mark->itemType, itemType);
    QCOMPARE(mark->toolTip(), toolTip);
    QCOMPARE(mark->zValue(), z);
    QCOMPARE(mark->toLine(), line);
}

void TestMarkLines::tooFewFieldsGiveNoMark_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("line with eight fields") << "Line #ff0000 1 1 | 1 2 3 4" << true;
    QTest::newRow("line with seven fields") << "Line #ff0000 1 1 | 1 2 3" << false;
    QTest::newRow("arc with nine") << "Arc #ff0000 1 1 | 1 2 3 4 5" << false;
    QTest::newRow("circle with nine") << "Circle #ff0000 1 1 | 1 2 3 4 5" << false;
    QTest::newRow("corner with five") << "Coordinates #0000ff 1 1 | 1" << false;
    QTest::newRow("ellipse with eight") << "Ellipse #ff0000 1 1 0 | 1 2 3" << false;
    QTest::newRow("rectangle with eight") << "Rectangle #ff0000 1 1 0 | 1 2 3" << false;
    QTest::newRow("hline with five") << "HLine #00ff00 1 1 | 1" << false;
    QTest::newRow("vline with five") << "VLine #00ff00 1 1 | 1" << false;
    QTest::newRow("extra fields ignored") << "VLine #00ff00 1 1 | 1 2 3 4 5" << true;
    QTest::newRow("polygon without count") << "Polygon #ff0000 1" << false;
    QTest::newRow("polygon of no points") << "Polygon #ff0000 1 1 0 | " << false;
    QTest::newRow("polygon of negative count") << "Polygon #ff0000 1 1 -3 | 0 0 1 1 2 2" << false;
    QTest::newRow("polygon count not a number") << "Polygon #ff0000 1 1 x | 0 0" << false;
    QTest::newRow("polygon missing a coordinate") << "Polygon #ff0000 1 1 3 | 0 0 10 0 0" << false;
    QTest::newRow("polygon without trailing blank") << "Polygon #ff0000 1 1 3 | 0 0 10 0 0 10" << true;
    QTest::newRow("polygon past capacity")
        << "Polygon #ff0000 1 1 51 | " + QStringLiteral("1 2 ").repeated(51) << false;
    QTest::newRow("polygon at capacity")
        << "Polygon #ff0000 1 1 50 | " + QStringLiteral("1 2 ").repeated(50) << true;
    QTest::newRow("polygon of a huge count")
        << "Polygon #ff0000 1 1 2147483647 | 0 0" << false;
    QTest::newRow("text line in the mark file") << "Text #ff0000 1 1 | 0 0 0 0 | 0  0  1 0 0 0" << false;
    QTest::newRow("unknown type word") << "Square #ff0000 1 1 | 1 2 3 4" << false;
    QTest::newRow("type word compared exactly") << "line #ff0000 1 1 | 1 2 3 4" << false;
    QTest::newRow("type word alone") << "Line" << false;
    QTest::newRow("empty line") << "" << false;
    QTest::newRow("blank only") << " " << false;
}

void TestMarkLines::tooFewFieldsGiveNoMark()
{
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QCOMPARE(bool(read(line)), accepted);
}

void TestMarkLines::trianglePolygon()
{
    PolygonMark triangle(nullptr);
    triangle.color = Qt::red;
    triangle.penWidth = 1;
    for (const QPointF& at : {QPointF(0, 0), QPointF(10, 0), QPointF(0, 10)}) {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setScenePos(at);
        triangle.placePoint(&press);
    }
    const QString line = triangle.toLine();
    QCOMPARE(line, QStringLiteral("Polygon #ff0000 1 1 3 | 0 0 10 0 0 10 "));

    const MarkLine fields = MarkLine::parse(line);
    QCOMPARE(fields.fieldCount(), 12);
    QCOMPARE(fields.text(12), QString());
    const auto copy = PolygonMark::fromLine(fields, nullptr);
    QVERIFY(copy);
    QCOMPARE(copy->count(), 3);
    QCOMPARE(copy->point(1), QPointF(10, 0));
    QCOMPARE(copy->point(2), QPointF(0, 10));
    QCOMPARE(copy->state(), 2);
}

void TestMarkLines::doubleBlankShiftsFields()
{
    const auto line = LineMark::fromLine(MarkLine::parse("Line #ff0000 1 1 |  100 100 400 500"), nullptr);
    QVERIFY(line);
    QCOMPARE(line->start(), QPointF(0, 100));
    QCOMPARE(line->end(), QPointF(100, 400));
    QCOMPARE(line->state(), 2);
}

void TestMarkLines::unreadableFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<bool>("showLabel");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("named colour, width and point not numbers")
        << "Coordinates red wide 1 | x 2" << QColor(Qt::red) << 0 << true << QPointF(0, 2);
    QTest::newRow("label flag only when positive")
        << "Coordinates #0000ff 1 -1 | 1 2" << QColor(Qt::blue) << 1 << false << QPointF(1, 2);
    QTest::newRow("label flag above one") << "Coordinates #0000ff 1 7 | 1 2" << QColor(Qt::blue) << 1 << true
                                          << QPointF(1, 2);
    QTest::newRow("infinite and not-a-number coordinates")
        << "Coordinates #0000ff 1 1 | inf nan" << QColor(Qt::blue) << 1 << true << QPointF(0, 0);
    QTest::newRow("overflowing coordinate") << "Coordinates #0000ff 1 1 | 1e999 -1e999" << QColor(Qt::blue) << 1
                                            << true << QPointF(0, 0);
    QTest::newRow("hexadecimal width") << "Coordinates #0000ff 0x10 1 | 1 2" << QColor(Qt::blue) << 0 << true
                                       << QPointF(1, 2);
    QTest::newRow("unknown colour") << "Coordinates nocolour 1 1 | 1 2" << QColor() << 1 << true << QPointF(1, 2);
}

void TestMarkLines::unreadableFields()
{
    QFETCH(QString, line);
    QFETCH(QColor, color);
    QFETCH(int, penWidth);
    QFETCH(bool, showLabel);
    QFETCH(QPointF, point);

    const auto mark = CoordinatesMark::fromLine(MarkLine::parse(line), nullptr);
    QVERIFY(mark);
    QCOMPARE(mark->color, color);
    QCOMPARE(mark->penWidth, penWidth);
    QCOMPARE(mark->showLabel, showLabel);
    QCOMPARE(mark->point(), point);
}

void TestMarkLines::textLineRoundTrip()
{
    const QString line = "Text #ff0000 2 1 | 10.5 20 300 -40 | 0 yyyy 1 lot7 1 1 0 2.5";
    const auto overlay = TextMark::fromLine(line, nullptr);
    QVERIFY(overlay);
    QCOMPARE(overlay->anchor(), QPointF(10.5, 20));
    QCOMPARE(overlay->extent(), QPointF(300, -40));
    QCOMPARE(overlay->penWidth, 2);
    QVERIFY(!overlay->showDateTime);
    QCOMPARE(overlay->dateTimeFormat, QStringLiteral("yyyy"));
    QVERIFY(overlay->showText);
    QCOMPARE(overlay->text, QStringLiteral("lot7"));
    QVERIFY(overlay->showBarcode);
    QVERIFY(overlay->reservedFlag1);
    QVERIFY(!overlay->reservedFlag2);
    QCOMPARE(overlay->reservedNumber, 2.5);
    QCOMPARE(overlay->barcode, QStringLiteral("########"));
    QCOMPARE(overlay->zValue(), 5.0);
    QCOMPARE(overlay->toLine(), line);
}

void TestMarkLines::textLineKeepsPercentSigns()
{
    // Placeholders in the stored text must not be taken for the line's own.
    TextMark overlay(nullptr);
    overlay.showText = true;
    overlay.text = "%1%2";
    overlay.dateTimeFormat = "%3";
    QCOMPARE(overlay.toLine(), QStringLiteral("Text #ff0000 1 1 | 0 0 0 0 | 0 %3 1 %1%2 0 0 0 0"));
}

void TestMarkLines::dateTimeOverlayReadBack()
{
    TextMark overlay(nullptr);
    overlay.showDateTime = true;
    overlay.dateTimeFormat = "yyyy-MM-dd HH:mm:ss";
    overlay.reservedFlag2 = true;
    overlay.reservedNumber = 2.5;
    const QString line = overlay.toLine();
    QCOMPARE(line, QStringLiteral("Text #ff0000 1 1 | 0 0 0 0 | 1 yyyy-MM-dd HH:mm:ss 0  0 0 1 2.5"));

    // The blank inside the format splits it; every later field comes one position late.
    const auto copy = TextMark::fromLine(line, nullptr);
    QVERIFY(copy);
    QVERIFY(copy->showDateTime);
    QCOMPARE(copy->dateTimeFormat, QStringLiteral("yyyy-MM-dd"));
    QVERIFY(!copy->showText);
    QCOMPARE(copy->text, QStringLiteral("0"));
    QVERIFY(!copy->showBarcode);
    QVERIFY(!copy->reservedFlag1);
    QVERIFY(!copy->reservedFlag2);
    QCOMPARE(copy->reservedNumber, 1.0);
}

void TestMarkLines::textLineRejected_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("sixteen fields") << "Text #ff0000 1 1 | 0 0 0 0 | 0 f 0 t 0 0 0";
    QTest::newRow("other type word") << "Texts #ff0000 1 1 | 0 0 0 0 | 0 f 0 t 0 0 0 0";
    QTest::newRow("type word alone") << "Text";
    QTest::newRow("empty") << "";
}

void TestMarkLines::textLineRejected()
{
    QFETCH(QString, line);
    QVERIFY(!TextMark::fromLine(line, nullptr));
}

void TestMarkLines::readLines()
{
    QByteArray bytes = "HLine #00ff00 1 1 | 0 300\r\n\r\nVLine\n";
    bytes += "caf\xe9";
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QStringList expected = {"HLine #00ff00 1 1 | 0 300", "", "VLine", QString::fromUtf8("caf\u00e9")};
    QCOMPARE(MarkFile::readLines(buffer), expected);
}

void TestMarkLines::writeSkipsDisabledMarks()
{
    HLineMark first(nullptr);
    first.setPoint(QPointF(0, 300));
    VLineMark skipped(nullptr);
    skipped.setEnabled(false);
    CoordinatesMark last(nullptr);
    last.setPoint(QPointF(512.25, 300));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(MarkFile::write(buffer, {&first, &skipped, &last}));
    QCOMPARE(bytes, QByteArray("HLine #00ff00 1 1 | 0 300\r\nCoordinates #0000ff 1 1 | 512.25 300\r\n"));
}

QTEST_MAIN(TestMarkLines)
#include "test_mark_lines.moc"
