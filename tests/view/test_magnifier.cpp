// The magnifier's picture: the frame's own pixels around the pointer, the
// pointer's point at its middle, and where it sits beside the pointer.
#include "Magnifier.h"

#include <QtTest>

namespace {

constexpr int middle = Magnifier::side / 2;

// Black, but for one white pixel at (10, 20) and a grey one right of it.
QImage markedFrame(QImage::Format format)
{
    QImage frame(40, 30, QImage::Format_Grayscale8);
    frame.fill(0);
    frame.scanLine(20)[10] = 255;
    frame.scanLine(20)[11] = 100;
    if (format == QImage::Format_Grayscale8)
        return frame;
    QImage other(frame.size(), format);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            other.setPixelColor(x, y, QColor(frame.pixel(x, y)));
    return other;
}

int greyAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

} // namespace

class MagnifierTest : public QObject
{
    Q_OBJECT

private slots:
    void pixelUnderPointerFillsTheMiddle_data();
    void pixelUnderPointerFillsTheMiddle();
    void beyondTheFrameIsGrey();
    void reducedFrameIsAveraged();
    void sitsBesideThePointer_data();
    void sitsBesideThePointer();
};

void MagnifierTest::pixelUnderPointerFillsTheMiddle_data()
{
    QTest::addColumn<QImage>("frame");
    QTest::newRow("grey frame") << markedFrame(QImage::Format_Grayscale8);
    QTest::newRow("colour frame") << markedFrame(QImage::Format_RGB888);
}

// Eight times a view at full size: the pointer in the middle of pixel
// (10, 20) puts that pixel's 8 x 8 square at the middle, its neighbour next to it.
void MagnifierTest::pixelUnderPointerFillsTheMiddle()
{
    QFETCH(QImage, frame);
    const QImage picture = Magnifier::magnified(frame, QPointF(10.5, 20.5), 8);
    QCOMPARE(picture.size(), QSize(Magnifier::side, Magnifier::side));
    for (const int d : {-4, -1, 0, 3})
        QCOMPARE(greyAt(picture, middle + d, middle + d), 255);
    QCOMPARE(greyAt(picture, middle - 5, middle), 0);
    QCOMPARE(greyAt(picture, middle, middle + 4), 0);
    QCOMPARE(greyAt(picture, middle + 4, middle), 100);
    QCOMPARE(greyAt(picture, middle + 11, middle - 4), 100);
    QCOMPARE(greyAt(picture, middle + 12, middle), 0);
    // The pointer at the pixel's left edge: the pixel starts at the middle.
    const QImage atEdge = Magnifier::magnified(frame, QPointF(10, 20.5), 8);
    QCOMPARE(greyAt(atEdge, middle - 1, middle), 0);
    QCOMPARE(greyAt(atEdge, middle, middle), 255);
    QCOMPARE(greyAt(atEdge, middle + 7, middle), 255);
}

void MagnifierTest::beyondTheFrameIsGrey()
{
    const QImage picture = Magnifier::magnified(markedFrame(QImage::Format_Grayscale8), QPointF(0.5, 0.5), 8);
    QCOMPARE(greyAt(picture, 0, 0), 127);
    QCOMPARE(greyAt(picture, middle + 2, middle + 2), 0);
    QCOMPARE(greyAt(Magnifier::magnified(QImage(), QPointF(5, 5), 8), middle, middle), 127);
}

void MagnifierTest::reducedFrameIsAveraged()
{
    QImage frame(4000, 3000, QImage::Format_Grayscale8);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.scanLine(y)[x] = (x + y) % 2 ? 200 : 100;
    // Eight times a view at a tenth: 0.8 screen pixels to a frame pixel.
    const QImage picture = Magnifier::magnified(frame, QPointF(2000, 1500), 0.8);
    for (const QPoint at : {QPoint(10, 10), QPoint(middle, middle), QPoint(150, 40)})
        QVERIFY2(std::abs(greyAt(picture, at.x(), at.y()) - 150) <= 30, qPrintable(QString::number(greyAt(picture, at.x(), at.y()))));
}

void MagnifierTest::sitsBesideThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QPoint>("expected");
    const QSize view(800, 600);
    QTest::newRow("room above and right") << QPoint(200, 150) << view << QPoint(224, 26);
    QTest::newRow("at the right edge") << QPoint(750, 150) << view << QPoint(626, 26);
    QTest::newRow("at the top") << QPoint(200, 50) << view << QPoint(224, 74);
    QTest::newRow("in the top right corner") << QPoint(790, 10) << view << QPoint(666, 34);
    QTest::newRow("in a view hardly larger") << QPoint(50, 50) << QSize(120, 120) << QPoint(0, 20);
}

// A magnifier 100 px square, 24 px from the pointer.
void MagnifierTest::sitsBesideThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(QSize, area);
    QFETCH(QPoint, expected);
    QCOMPARE(Magnifier::placeFor(pointer, QSize(100, 100), area), expected);
}

QTEST_MAIN(MagnifierTest)
#include "test_magnifier.moc"
