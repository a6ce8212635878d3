#include "PixelReadout.h"


#include <cmath>

namespace {

PixelReading valueAt(int slot, const QImage& frame, QPoint framePixel, QPoint shownPixel)
{
    PixelReading reading;
    const bool colour = frame.format() == QImage::Format_RGB888;
    if (!colour && frame.format() != QImage::Format_Grayscale8)
        return reading;
    if (!frame.rect().contains(framePixel))
        return reading;
    const uchar* at = frame.constScanLine(framePixel.y()) + (colour ? 3 : 1) * framePixel.x();
    reading.slot = slot;
    reading.pixel = shownPixel;
    reading.colour = colour;
    reading.value = colour ? qRgb(at[0], at[1], at[2]) : qRgb(at[0], at[0], at[0]);
    return reading;
}

QPoint pixelOf(QPointF point) { return QPoint(int(std::floor(point.x())), int(std::floor(point.y()))); }

QString millimetres(double pixels, double pixelsPerMm) { return QString::number(pixels / pixelsPerMm, 'f', 2); }

} // namespace

PixelReading PixelReadout::direct(int slot, const QImage& frame, QPointF point)
{
    const QPoint pixel = pixelOf(point);
    return valueAt(slot, frame, pixel, pixel);
}

PixelReading PixelReadout::rectified(int slot, const QImage& frame, QPointF point, const SourceTable& sources,
                                     const QRect& crop)
{
    const QPoint pixel = pixelOf(point);
    const QPoint inTables = pixel + crop.topLeft();
    const cv::Size tables = sources.size();
    const bool usable = !sources.isEmpty() && tables.width == frame.width() && tables.height == frame.height()
                        && QRect(QPoint(0, 0), crop.size()).contains(pixel)
                        && QRect(0, 0, tables.width, tables.height).contains(inTables);
    if (!usable)
        return PixelReading();
    const cv::Vec2w picked = sources.at(inTables.x(), inTables.y());
    return valueAt(slot, frame, QPoint(picked[0], picked[1]), pixel);
}

QString PixelReadout::valueText(const PixelReading& reading)
{
    if (!reading.colour)
        return QString::number(qBlue(reading.value));
    return tr("R %1 G %2 B %3").arg(qRed(reading.value)).arg(qGreen(reading.value)).arg(qBlue(reading.value));
}

QString PixelReadout::text(const PixelReading& reading, double pixelsPerMm)
{
    if (!reading.isValid())
        return QString();
    QString line = tr("Camera %1  x %2 y %3  value %4")
                       .arg(reading.slot)
                       .arg(reading.pixel.x())
                       .arg(reading.pixel.y())
                       .arg(valueText(reading));
    // The pixel's centre, as the marks measure.
    if (pixelsPerMm > 0 && std::isfinite(pixelsPerMm))
        line += tr("  (%1 mm, %2 mm)")
                    .arg(millimetres(reading.pixel.x() + 0.5, pixelsPerMm), millimetres(reading.pixel.y() + 0.5, pixelsPerMm));
    return line;
}
