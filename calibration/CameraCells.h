#pragma once

#include <QPointF>
#include <QSize>

#include <optional>

// Where each camera's picture sits in the scene while corners are marked:
// a frame-sized cell per camera, in one row or in a 2 x 2 grid.
class CameraCells
{
public:
    struct Hit
    {
        int camera;
        QPointF point; // relative to the camera's cell
    };

    // `layoutMode` not 0: one row; 0: 2 x 2 grid.
    CameraCells(int layoutMode, int frameWidth, int frameHeight);

    bool isRow() const { return layoutMode != 0; }
    QSize frameSize() const { return QSize(width, height); }

    // Top-left corner of camera `camera`'s cell (0 to 3).
    QPointF offset(int camera) const;

    // The camera whose cell holds `scenePoint`. Points left of or above the
    // first cell belong to camera 0, points beyond the grid to the camera of
    // their quadrant; in a row, points from the fifth cell on, and points
    // that are not finite, belong to no camera.
    std::optional<Hit> locate(const QPointF& scenePoint) const;

private:
    int layoutMode;
    int width;
    int height;
};
