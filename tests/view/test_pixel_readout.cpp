// The value under the pointer: which pixel of which camera, and the frame's
// value there, for pictures shown as they are and rectified, as the status
// line writes it.
#include "CameraPicture.h"
#include "LivePictures.h"
#include "PixelReadout.h"
#include "Stitching.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

namespace {

const QSize frameSize(320, 240);

// A colour frame whose red is its column and green its row (both modulo 256), blue 7.
QImage coordinateFrame()
{
    QImage frame(frameSize, QImage::Format_RGB888);
    for (int y = 0; y < frame.height(); ++y) {
        uchar* row = frame.scanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            row[3 * x] = uchar(x % 256);
            row[3 * x + 1] = uchar(y % 256);
            row[3 * x + 2] = 7;
        }
    }
    return frame;
}

// Tables that take the picture's column x from frame column 300 - x and its
// row y from frame row y / 2 (whole numbers: no rounding to argue about).
cv::Mat mirroredColumns()
{
    cv::Mat table(frameSize.height(), frameSize.width(), CV_32FC1);
    for (int y = 0; y < table.rows; ++y)
        for (int x = 0; x < table.cols; ++x)
            table.at<float>(y, x) = float(std::max(0, 300 - x));
    return table;
}

cv::Mat halvedRows()
{
    cv::Mat table(frameSize.height(), frameSize.width(), CV_32FC1);
    for (int y = 0; y < table.rows; ++y)
        for (int x = 0; x < table.cols; ++x)
            table.at<float>(y, x) = float(y / 2);
    return table;
}

} // namespace

class PixelReadoutTest : public QObject
{
    Q_OBJECT

private slots:
    void readingAtKnownPixel_data();
    void readingAtKnownPixel();
    void greyValueAndText_data();
    void greyValueAndText();
};

void PixelReadoutTest::readingAtKnownPixel_data()
{
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QPointF>("scenePoint");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("value");
    // The second camera's picture stands at (1000, 0) in the scene.
    QTest::newRow("as it is") << false << QPointF(1017.4, 3.9) << true << QPoint(17, 3) << qRgb(17, 3, 7);
    QTest::newRow("as it is, last pixel") << false << QPointF(1319.9, 239.9) << true << QPoint(319, 239)
                                          << qRgb(319 % 256, 239, 7);
    QTest::newRow("rectified: the cut-out's pixel, the tables' value")
        << true << QPointF(1017.4, 3.9) << true << QPoint(17, 3) << qRgb((300 - 57) % 256, 1, 7);
    QTest::newRow("rectified, right of the cut-out") << true << QPointF(1280.5, 10) << false << QPoint() << QRgb(0);
    QTest::newRow("left of the picture") << false << QPointF(999.9, 10) << false << QPoint() << QRgb(0);
}

void PixelReadoutTest::readingAtKnownPixel()
{
    QFETCH(bool, calibrated);
    QFETCH(QPointF, scenePoint);
    QFETCH(bool, valid);
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, value);
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    Stitching stitching;
    stitching.configure(1, 2, frameSize);
    stitching.setSlot(0, mirroredColumns(), halvedRows(), {{0, 0}, {200, 0}, {0, 150}, {200, 150}});
    stitching.setSlot(1, mirroredColumns(), halvedRows(), {{40, 0}, {240, 0}, {40, 150}, {240, 150}});
    QCOMPARE(stitching.cropRect(1), QRect(40, 0, 280, 240));

    LivePictures pictures(scene, view, stitching);
    pictures.setCalibrated(calibrated);
    const CapturedFrame first{1, coordinateFrame(), 0, {}, {}, {}};
    CameraPicture* picture = pictures.create(first, QPointF(1000, 0));
    pictures.show(*picture, first);

    const PixelReading reading = pictures.pixelAt(scenePoint);
    QCOMPARE(reading.isValid(), valid);
    if (!valid)
        return;
    QCOMPARE(reading.slot, 1);
    QCOMPARE(reading.pixel, pixel);
    QVERIFY(reading.colour);
    QCOMPARE(reading.value, value);
    pictures.stop();
}

void PixelReadoutTest::greyValueAndText_data()
{
    QTest::addColumn<bool>("colour");
    QTest::addColumn<double>("pixelsPerMm");
    QTest::addColumn<QString>("text");
    QTest::newRow("grey, no scale") << false << 0.0 << "Camera 2  x 5 y 1  value 42";
    QTest::newRow("colour, no scale") << true << -1.0 << "Camera 2  x 5 y 1  value R 42 G 43 B 44";
    QTest::newRow("grey, ten pixels a millimetre")
        << false << 10.0 << "Camera 2  x 5 y 1  value 42  (0.55 mm, 0.15 mm)";
}

void PixelReadoutTest::greyValueAndText()
{
    QFETCH(bool, colour);
    QFETCH(double, pixelsPerMm);
    QFETCH(QString, text);
    QImage frame(8, 4, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    frame.fill(0);
    uchar* at = frame.scanLine(1) + (colour ? 15 : 5);
    at[0] = 42;
    if (colour) {
        at[1] = 43;
        at[2] = 44;
    }
    const PixelReading reading = PixelReadout::direct(2, frame, QPointF(5.5, 1.2));
    QCOMPARE(PixelReadout::text(reading, pixelsPerMm), text);
    QVERIFY(!PixelReadout::direct(2, frame, QPointF(8, 0)).isValid());
    QCOMPARE(PixelReadout::text(PixelReading(), 10), QString());
}

QTEST_MAIN(PixelReadoutTest)
#include "test_pixel_readout.moc"
