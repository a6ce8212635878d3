#include "FrameConversion.h"

#include "ImageConversion.h"

namespace FrameConversion {
namespace {

int channelsOf(QImage::Format format)
{
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    return bits % 8 == 0 && bits > 0 && bits <= 32 ? bits / 8 : 0;
}

} // namespace

cv::Mat matOver(const QImage& image)
{
    const int channels = channelsOf(image.format());
    if (image.isNull() || channels == 0)
        return cv::Mat();
    // constBits() keeps a shared image from detaching: the matrix only reads.
    return cv::Mat(image.height(), image.width(), CV_8UC(channels), const_cast<uchar*>(image.constBits()),
                   static_cast<std::size_t>(image.bytesPerLine()));
}

QImage imageOver(const cv::Mat& mat, QImage::Format format)
{
    if (mat.empty() || mat.depth() != CV_8U || mat.channels() != channelsOf(format) || mat.dims != 2)
        return QImage();
    return QImage(static_cast<const uchar*>(mat.data), mat.cols, mat.rows, static_cast<int>(mat.step[0]), format);
}

QPixmap toPixmap(const cv::Mat& mat, QImage::Format format)
{
    return QPixmap::fromImage(ImageConversion::converted(imageOver(mat, format), ImageConversion::screenFormat));
}

} // namespace FrameConversion
