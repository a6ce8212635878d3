#include "ImageConversion.h"

#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace ImageConversion {
namespace {

bool isHandled(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 || format == QImage::Format_RGB888 || format == QImage::Format_RGB32;
}

// Four-byte formats whose bytes are B, G, R and alpha on a little-endian machine.
bool isFourByteBgr(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

int channelsOf(QImage::Format format)
{
    if (format == QImage::Format_Grayscale8)
        return 1;
    if (format == QImage::Format_RGB888)
        return 3;
    return isFourByteBgr(format) ? 4 : 0;
}

// -1 where source and target are alike and a copy will do.
int colourCode(int fromChannels, QImage::Format to)
{
    switch (to) {
    case QImage::Format_Grayscale8:
        return fromChannels == 1 ? -1 : fromChannels == 3 ? cv::COLOR_RGB2GRAY : cv::COLOR_BGRA2GRAY;
    case QImage::Format_RGB888:
        return fromChannels == 1 ? cv::COLOR_GRAY2RGB : fromChannels == 3 ? -1 : cv::COLOR_BGRA2RGB;
    default:
        return fromChannels == 1 ? cv::COLOR_GRAY2BGRA : fromChannels == 3 ? cv::COLOR_RGB2BGRA : -1;
    }
}

// Formats of other layouts are first painted onto an opaque screen-format
// image: the painter converts span by span, without the pool.
QImage painted(const QImage& image)
{
    QImage canvas(image.size(), screenFormat);
    if (canvas.isNull())
        return canvas;
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    return canvas;
}

} // namespace

cv::Mat matOver(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC(channelsOf(image.format())),
                   const_cast<uchar*>(image.constBits()), static_cast<std::size_t>(image.bytesPerLine()));
}

cv::Mat matOver(QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC(channelsOf(image.format())), image.bits(),
                   static_cast<std::size_t>(image.bytesPerLine()));
}


QImage converted(const QImage& image, QImage::Format format)
{
    if (image.isNull() || !isHandled(format))
        return QImage();
    const QImage source = channelsOf(image.format()) == 0 ? painted(image) : image;
    QImage target(source.size(), format);
    if (source.isNull() || target.isNull())
        return QImage();
    const cv::Mat from = matOver(source);
    cv::Mat to = matOver(target);
    const int code = colourCode(from.channels(), format);
    if (code < 0)
        from.copyTo(to);
    else
        cv::cvtColor(from, to, code);
    if (format == screenFormat && isFourByteBgr(image.format()) && image.format() != screenFormat) {
        // An RGB32 pixel's alpha byte must be 0xff.
        for (int y = 0; y < target.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
            for (int x = 0; x < target.width(); ++x)
                line[x] |= 0xff000000u;
        }
    }
    return target;
}

} // namespace ImageConversion
