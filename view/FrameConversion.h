#pragma once

#include <QImage>
#include <QPixmap>

#include <opencv2/core.hpp>

// Views between Qt images and OpenCV matrices without copying pixels, and the
// one pass that turns a frame into a pixmap for display.
namespace FrameConversion {

// A matrix over the image's pixels (8-bit, one channel per byte of a pixel),
// keeping its row length; empty for formats that are not whole bytes per pixel.
cv::Mat matOver(const QImage& image);

// An image of `format` over the matrix's pixels and row length; null when the
// matrix does not have that format's pixel size.
QImage imageOver(const cv::Mat& mat, QImage::Format format);

// The matrix shown as a pixmap: one conversion pass into the screen's format,
// no copy before it.
QPixmap toPixmap(const cv::Mat& mat, QImage::Format format);

} // namespace FrameConversion
