// One current frame of each simulated camera, as the window's pictures hold them.
#pragma once

#include "korvid2.h"
#include "korvid2_test.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <array>
#include <cmath>
#include <utility>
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
inline std::array<QImage, 4> freshFrames(int count, korvid2test::SimulatedLayout layout, bool colour = false,
                                         korvid2test::SimulatedBoard board = korvid2test::SimulatedBoard::Identity)
{
    korvid2test::useSimulatedCameras(count, layout, board);
    korvid2test::setSimulatedFrameRate(std::numeric_limits<double>::infinity());
    std::array<QImage, 4> frames;
    for (int dev = 0; dev < count; ++dev) {
        CameraInit(dev);
        frames[dev] = grab(dev, colour);
    }
    return frames;
}

// The board intersection (column, row) that simulated camera `dev` shows
// nearest to `point` (in the picture's pixels), and how far from it the point lies.
inline std::pair<QPoint, double> nearestIntersection(int dev, const QPointF& point)
{
    std::pair<QPoint, double> best{QPoint(), std::numeric_limits<double>::max()};
    for (int row = -4; row <= 8; ++row) {
        for (int column = -4; column <= 22; ++column) {
            double x = 0, y = 0;
            if (!korvid2test::gridPoint(dev, column, row, x, y))
                continue;
            const double off = std::hypot(point.x() - x, point.y() - y);
            if (off < best.second)
                best = {QPoint(column, row), off};
        }
    }
    return best;
}

} // namespace simframes
