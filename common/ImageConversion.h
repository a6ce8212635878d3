// Format conversions of camera-sized images that never wait on Qt's global
// thread pool.
//
// Qt 5.15 converts a large image on its pool and waits on a semaphore on the
// caller's stack; its QSemaphore::release() still writes to that semaphore
// after the waiter may have returned, so one bit of whatever the caller's
// stack holds there next is cleared (seen as "stack smashing detected"
// minutes into streaming). Program code therefore converts through here and
// hands Qt only images it does not have to convert.
#pragma once

#include <QImage>

#include <opencv2/core.hpp>

namespace ImageConversion {

// The format screens draw without converting.
constexpr QImage::Format screenFormat = QImage::Format_RGB32;

// `image` in `format` (Grayscale8, RGB888 or RGB32), in memory of its own;
// alpha is dropped. Null for a null image or another target format.
QImage converted(const QImage& image, QImage::Format format);

// A matrix over the pixels of a Grayscale8, RGB888 or four-byte image (1, 3
// or 4 channels), no copy.
cv::Mat matOver(const QImage& image);
cv::Mat matOver(QImage& image);

} // namespace ImageConversion
