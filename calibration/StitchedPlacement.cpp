#include "StitchedPlacement.h"

#include "CropLayout.h"
#include "Rearrangement.h"

#include <algorithm>

StitchedPlacement StitchedPlacement::of(const std::array<QList<QPointF>, 4>& destinationCorners, int layoutMode,
                                        int cameraCount, QSize frame)
{
    StitchedPlacement placement;
    const int count = std::clamp(cameraCount, 0, 4);
    const CropLayout layout = CropLayout::compute(destinationCorners, layoutMode, count, frame);
    QVector<QSizeF> shown;
    for (int slot = 0; slot < count; ++slot) {
        placement.crops[slot] = layout.cropRect(slot, destinationCorners, layoutMode, count, frame);
        shown << QSizeF(layout.shownSize(slot, destinationCorners, layoutMode, count, frame));
    }
    const Rearrangement arrangement = Rearrangement::calibrated(layoutMode, shown);
    for (int slot = 0; slot < count && slot < arrangement.targets.size(); ++slot)
        placement.positions[slot] = arrangement.targets[slot];
    return placement;
}

QPointF StitchedPlacement::scenePoint(int slot, const QPointF& rectified) const
{
    const int s = std::clamp(slot, 0, 3);
    // A rectified pixel is drawn over the square to the right of and below its index.
    return positions[s] + rectified - QPointF(crops[s].topLeft()) + QPointF(0.5, 0.5);
}
