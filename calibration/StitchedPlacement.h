#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <array>

// Where each slot's rectified cut-out stands once the calibrated pictures
// are arranged: the cut-out of its rectified frame, and the cut-out's
// top-left corner in the scene, as the calibrated Rearrange places them.
struct StitchedPlacement
{
    std::array<QRect, 4> crops;
    std::array<QPointF, 4> positions;

    // From each slot's destination corners (top-left, top-right, bottom-left,
    // bottom-right of its rectified rectangle).
    static StitchedPlacement of(const std::array<QList<QPointF>, 4>& destinationCorners, int layoutMode,
                                int cameraCount, QSize frame);

    // Where a point of slot `slot`'s rectified frame (pixel (i, j) centred on
    // (i, j)) lies in the scene.
    QPointF scenePoint(int slot, const QPointF& rectified) const;
};
