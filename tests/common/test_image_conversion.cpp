// Conversions between the camera formats and the screen's, exact to the
// pixel, and done without waiting on Qt's global thread pool.
#include "GlobalPoolBlocker.h"
#include "ImageConversion.h"

#include <QPainter>
#include <QtTest>

namespace {

// Large enough that Qt would split its own conversion across its pool.
const QSize large(640, 480);

QImage pattern(QImage::Format format, QSize size = large)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
    if (format == QImage::Format_Grayscale8) {
        QImage grey(size, format);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                grey.scanLine(y)[x] = uchar((x * 3 + y) & 255);
        return grey;
    }
    if (format == QImage::Format_RGB32)
        return image;
    QImage other(size, format);
    other.fill(Qt::black);
    QPainter(&other).drawImage(0, 0, image);
    return other;
}

} // namespace

class ImageConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void givesEveryPixelInTheTargetFormat_data();
    void givesEveryPixelInTheTargetFormat();
    void refusesWhatItCannotMake();
    void neverWaitsOnQtsPool_data();
    void neverWaitsOnQtsPool();
};

void ImageConversionTest::givesEveryPixelInTheTargetFormat_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const QList<QPair<const char*, QImage::Format>> formats{{"grey", QImage::Format_Grayscale8},
                                                            {"rgb888", QImage::Format_RGB888},
                                                            {"rgb32", QImage::Format_RGB32}};
    for (const auto& from : formats)
        for (const auto& to : formats)
            QTest::addRow("%s to %s", from.first, to.first) << int(from.second) << int(to.second);
    QTest::newRow("argb32 to rgb32") << int(QImage::Format_ARGB32) << int(QImage::Format_RGB32);
    QTest::newRow("rgb16 (painted first) to rgb888") << int(QImage::Format_RGB16) << int(QImage::Format_RGB888);
}

void ImageConversionTest::givesEveryPixelInTheTargetFormat()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const QImage source = pattern(QImage::Format(from), QSize(37, 21));
    const QImage result = ImageConversion::converted(source, QImage::Format(to));
    QCOMPARE(result.format(), QImage::Format(to));
    QCOMPARE(result.size(), source.size());
    QVERIFY(result.constBits() != source.constBits());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb want = source.pixel(x, y);
            const QRgb got = result.pixel(x, y);
            QCOMPARE(qAlpha(got), 255);
            if (to == QImage::Format_Grayscale8 && from != QImage::Format_Grayscale8) {
                // Rec. 601 weights, in OpenCV's fixed point.
                const double luma = 0.299 * qRed(want) + 0.587 * qGreen(want) + 0.114 * qBlue(want);
                QVERIFY2(qAbs(qGray(got) - luma) <= 1, qPrintable(QString("at %1,%2").arg(x).arg(y)));
            } else {
                QCOMPARE(got | 0xff000000u, want | 0xff000000u);
            }
        }
    }
}

void ImageConversionTest::refusesWhatItCannotMake()
{
    QVERIFY(ImageConversion::converted(QImage(), QImage::Format_RGB32).isNull());
    QVERIFY(ImageConversion::converted(pattern(QImage::Format_RGB32), QImage::Format_Mono).isNull());
}

void ImageConversionTest::neverWaitsOnQtsPool_data()
{
    givesEveryPixelInTheTargetFormat_data();
}

void ImageConversionTest::neverWaitsOnQtsPool()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const QImage source = pattern(QImage::Format(from));
    GlobalPoolBlocker pool;
    const QImage result = ImageConversion::converted(source, QImage::Format(to));
    QVERIFY2(pool.open(), "the conversion waited on Qt's global thread pool");
    QCOMPARE(result.size(), large);
}

QTEST_MAIN(ImageConversionTest)
#include "test_image_conversion.moc"
