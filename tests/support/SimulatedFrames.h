// One current frame of each simulated camera, as the window's pictures hold them.
#pragma once

#include "korvid2.h"
#include "korvid2_test.h"

#include <QImage>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace simframes {

inline QImage grab(int dev, bool colour = false)
{
    const int format = colour ? KORVID2_FORMAT_RGB24 : KORVID2_FORMAT_GREY8;
    int width = 0, height = 0, size = 0;
    CameraGetImageSize(dev, &width, &height);
    CameraGetImageBufferSize(dev, &size, format);
    if (width <= 0 || height <= 0 || size <= 0)
        return QImage();
    std::vector<unsigned char> buffer(std::size_t(size), 0);
    int filled = size;
    if (CameraQueryImage(dev, buffer.data(), &filled, format) != KORVID2_OK)
        return QImage();
    QImage image(width, height, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    const int stride = size / height;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), buffer.data() + std::size_t(y) * stride, std::size_t(width) * (colour ? 3 : 1));
    return image;
}

// Fresh simulated cameras of the layout, opened, one frame from each.
inline std::array<QImage, 4> freshFrames(int count, korvid2test::SimulatedLayout layout, bool colour = false)
{
    korvid2test::useSimulatedCameras(count, layout);
    korvid2test::setSimulatedFrameRate(std::numeric_limits<double>::infinity());
    std::array<QImage, 4> frames;
    for (int dev = 0; dev < count; ++dev) {
        CameraInit(dev);
        frames[dev] = grab(dev, colour);
    }
    return frames;
}

} // namespace simframes
