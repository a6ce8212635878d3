#include "CameraCells.h"

#include "Rearrangement.h"

#include <cmath>

CameraCells::CameraCells(int layoutMode, int frameWidth, int frameHeight)
    : layoutMode(layoutMode)
    , width(frameWidth)
    , height(frameHeight)
{
}

QPointF CameraCells::offset(int camera) const
{
    return Rearrangement::firstPosition(camera, layoutMode, QSizeF(width, height));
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
