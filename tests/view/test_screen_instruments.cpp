// The clipping highlight and the histogram, taken from the screen images the
// slots' displays make: red and blue where the frame is at either end of the
// scale and nowhere else, never in the frame or its full-resolution picture,
// and counts that match pictures of known make-up.
#include "CameraPicture.h"
#include "ClippingHighlight.h"
#include "LivePictures.h"
#include "SlotDisplay.h"
#include "Stitching.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>

namespace {

CapturedFrame frameOf(const QImage& raw) { return CapturedFrame{0, raw, 0, {}, {}, {}}; }

QImage filled(QSize size, QImage::Format format, QColor colour)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A grey frame of 120 x 80 at 128, with a block at full scale and one at 0.
const QRect overBlock(10, 10, 30, 20);
const QRect underBlock(70, 40, 20, 30);

QImage greyWithBlocks()
{
    QImage raw = filled(QSize(120, 80), QImage::Format_Grayscale8, QColor(128, 128, 128));
    QPainter painter(&raw);
    painter.fillRect(overBlock, QColor(255, 255, 255));
    painter.fillRect(underBlock, QColor(0, 0, 0));
    return raw;
}

QRgb expectedAt(QPoint p)
{
    if (overBlock.contains(p))
        return ClippingHighlight::over;
    if (underBlock.contains(p))
        return ClippingHighlight::under;
    return qRgb(128, 128, 128);
}

int mismatches(const QImage& screen, QPoint offset, const std::function<QRgb(QPoint)>& expected)
{
    int wrong = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            wrong += screen.pixel(x, y) != expected(QPoint(x, y) + offset);
    return wrong;
}

} // namespace

class ScreenInstrumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void pixelsAtTheEndsStandOut_data();
    void pixelsAtTheEndsStandOut();
    void highlightFollowsTheSampledPixels();
    void highlightOnlyOnScreen();
    void histogramOfKnownPicture_data();
    void histogramOfKnownPicture();
    void histogramCountsValuesNotHighlight();
};

void ScreenInstrumentsTest::pixelsAtTheEndsStandOut_data()
{
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QColor>("value");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("grey at full scale") << false << QColor(255, 255, 255) << ClippingHighlight::over;
    QTest::newRow("grey at 0") << false << QColor(0, 0, 0) << ClippingHighlight::under;
    QTest::newRow("grey just below full scale") << false << QColor(254, 254, 254) << qRgb(254, 254, 254);
    QTest::newRow("grey just above 0") << false << QColor(1, 1, 1) << qRgb(1, 1, 1);
    QTest::newRow("red channel at full scale") << true << QColor(255, 20, 30) << ClippingHighlight::over;
    QTest::newRow("blue channel at full scale") << true << QColor(20, 30, 255) << ClippingHighlight::over;
    QTest::newRow("green channel at 0") << true << QColor(20, 0, 30) << ClippingHighlight::under;
    QTest::newRow("full scale and 0: full scale wins") << true << QColor(255, 0, 0) << ClippingHighlight::over;
    QTest::newRow("colour inside the scale") << true << QColor(1, 254, 128) << qRgb(1, 254, 128);
}

void ScreenInstrumentsTest::pixelsAtTheEndsStandOut()
{
    QFETCH(bool, colour);
    QFETCH(QColor, value);
    QFETCH(QRgb, expected);
    // Seven across: four pixels at a time and three one by one.
    const QSize size(7, 3);
    const QImage raw = filled(size, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8, value);
    const QImage untouched = raw.copy();
    SlotDisplay display;
    display.setPlan(DisplayPlan::direct(size, {QRect(QPoint(0, 0), size), 1}));
    display.instruments().setHighlightClipping(true);
    CapturedFrame frame = frameOf(raw);
    display.prepare(frame);
    QCOMPARE(frame.shown.size(), size);
    QCOMPARE(mismatches(frame.shown, {}, [expected](QPoint) { return expected; }), 0);
    QCOMPARE(frame.raw, untouched);
}

void ScreenInstrumentsTest::highlightFollowsTheSampledPixels()
{
    // Shown at half size, each screen pixel takes the frame pixel nearest its
    // centre; the blocks start and end on even pixels, so they halve exactly.
    const QImage raw = greyWithBlocks();
    SlotDisplay display;
    display.setPlan(DisplayPlan::direct(raw.size(), {QRect(QPoint(0, 0), raw.size()), 0.5}));
    display.instruments().setHighlightClipping(true);
    CapturedFrame frame = frameOf(raw);
    display.prepare(frame);
    QCOMPARE(frame.shown.size(), raw.size() / 2);
    QCOMPARE(mismatches(frame.shown, {}, [](QPoint p) { return expectedAt(p * 2); }), 0);
}

void ScreenInstrumentsTest::highlightOnlyOnScreen()
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    Stitching stitching;
    LivePictures pictures(scene, view, stitching);
    const CapturedFrame first = frameOf(greyWithBlocks());
    CameraPicture* picture = pictures.create(first, QPointF());
    pictures.show(*picture, first);
    QCOMPARE(picture->shownImage().pixel(overBlock.center()), qRgb(255, 255, 255));

    // Switched on, the picture on show is made anew at once, with no new frame.
    pictures.setHighlightClipping(true);
    QCOMPARE(picture->shownImage().size(), first.raw.size());
    QCOMPARE(mismatches(picture->shownImage(), picture->shownRegion().topLeft(), expectedAt), 0);

    const QImage full = pictures.fullResolution(*picture);
    QCOMPARE(full.pixel(overBlock.center()), qRgb(255, 255, 255));
    QCOMPARE(full.pixel(underBlock.center()), qRgb(0, 0, 0));
    QCOMPARE(full.pixel(0, 0), qRgb(128, 128, 128));

    pictures.setHighlightClipping(false);
    QCOMPARE(picture->shownImage().pixel(overBlock.center()), qRgb(255, 255, 255));
}

void ScreenInstrumentsTest::histogramOfKnownPicture_data()
{
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QVector<QVector<int>>>("levels"); // per channel: level, count pairs
    QTest::addColumn<double>("over");
    QTest::addColumn<double>("under");

    // 100 pixels: 50 at 128, 30 at full scale, 20 at 0.
    QImage grey = filled(QSize(10, 10), QImage::Format_Grayscale8, QColor(128, 128, 128));
    {
        QPainter painter(&grey);
        painter.fillRect(QRect(0, 0, 10, 3), QColor(255, 255, 255));
        painter.fillRect(QRect(0, 3, 10, 2), QColor(0, 0, 0));
    }
    QTest::newRow("grey") << false << grey << QVector<QVector<int>>{{128, 50, 255, 30, 0, 20}} << 0.3 << 0.2;

    // 200 pixels: 100 of (100, 150, 200), 60 of (255, 10, 20), 40 of (0, 0, 0).
    QImage colour = filled(QSize(20, 10), QImage::Format_RGB888, QColor(100, 150, 200));
    {
        QPainter painter(&colour);
        painter.fillRect(QRect(0, 0, 20, 3), QColor(255, 10, 20));
        painter.fillRect(QRect(0, 3, 20, 2), QColor(0, 0, 0));
    }
    QTest::newRow("colour") << true << colour
                            << QVector<QVector<int>>{{100, 100, 255, 60, 0, 40},
                                                     {150, 100, 10, 60, 0, 40},
                                                     {200, 100, 20, 60, 0, 40}}
                            << 0.3 << 0.2;
}

void ScreenInstrumentsTest::histogramOfKnownPicture()
{
    QFETCH(bool, colour);
    QFETCH(QImage, picture);
    QFETCH(QVector<QVector<int>>, levels);
    QFETCH(double, over);
    QFETCH(double, under);
    SlotDisplay display;
    display.setPlan(DisplayPlan::direct(picture.size(), {QRect(QPoint(0, 0), picture.size()), 1}));
    QVERIFY(display.instruments().histogram().isEmpty());
    CapturedFrame uncounted = frameOf(picture);
    display.prepare(uncounted);
    QVERIFY(display.instruments().histogram().isEmpty());

    display.instruments().setCounting(true);
    CapturedFrame frame = frameOf(picture);
    display.prepare(frame);
    const Histogram histogram = display.instruments().histogram();
    QCOMPARE(histogram.colour, colour);
    QCOMPARE(histogram.pixels, std::uint64_t(picture.width() * picture.height()));
    QCOMPARE(histogram.channelCount(), levels.size());
    for (int channel = 0; channel < levels.size(); ++channel) {
        std::array<std::uint32_t, Histogram::levels> expected{};
        for (int k = 0; k + 1 < levels[channel].size(); k += 2)
            expected[levels[channel][k]] = std::uint32_t(levels[channel][k + 1]);
        QVERIFY2(histogram.counts[channel] == expected, qPrintable(QString("channel %1").arg(channel)));
    }
    QCOMPARE(histogram.overShare(), over);
    QCOMPARE(histogram.underShare(), under);
    QCOMPARE(histogram.peak(), 100u / (colour ? 1u : 2u));
}

void ScreenInstrumentsTest::histogramCountsValuesNotHighlight()
{
    const QImage raw = greyWithBlocks();
    SlotDisplay display;
    display.setPlan(DisplayPlan::direct(raw.size(), {QRect(QPoint(0, 0), raw.size()), 1}));
    display.instruments().setCounting(true);
    display.instruments().setHighlightClipping(true);
    CapturedFrame frame = frameOf(raw);
    display.prepare(frame);
    const Histogram histogram = display.instruments().histogram();
    QCOMPARE(histogram.counts[Histogram::Red][255], std::uint32_t(overBlock.width() * overBlock.height()));
    QCOMPARE(histogram.counts[Histogram::Red][0], std::uint32_t(underBlock.width() * underBlock.height()));
    QCOMPARE(frame.shown.pixel(overBlock.center()), ClippingHighlight::over);
}

QTEST_MAIN(ScreenInstrumentsTest)
#include "test_screen_instruments.moc"
