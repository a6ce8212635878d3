#include "CameraCells.h"

#include <cmath>

CameraCells::CameraCells(int layoutMode, int frameWidth, int frameHeight)
    : layoutMode(layoutMode)
    , width(frameWidth)
    , height(frameHeight)
{
}

QPointF CameraCells::offset(int camera) const
{
    if (isRow())
        return QPointF(double(camera) * width, 0);
    return QPointF((camera % 2) * double(width), (camera / 2) * double(height));
}

std::optional<CameraCells::Hit> CameraCells::locate(const QPointF& scenePoint) const
{
    const double x = scenePoint.x();
    const double y = scenePoint.y();
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;

    int camera = 0;
    if (isRow()) {
        while (camera < 4 && x >= double(camera + 1) * width)
            ++camera;
        if (camera == 4)
            return std::nullopt;
    } else {
        camera = (x >= width ? 1 : 0) + (y >= height ? 2 : 0);
    }
    return Hit{camera, scenePoint - offset(camera)};
}
