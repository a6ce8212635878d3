#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <array>

// Destination corners of each slot's rectified rectangle: TL, TR, BL, BR.
using DestinationCorners = std::array<QList<QPointF>, 4>;

// Where each slot's rectified frame is cut so that the cut-outs join into
// one picture. A slot is taken into account only when it is in use and has
// all four corners; a missing neighbour leaves its side bounded by the frame.
struct CropLayout
{
    enum Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    int gridLeftWidth = 0;
    int gridRightWidth = 0;
    int gridTopHeight = 0;
    int gridBottomHeight = 0;
    std::array<int, 4> rowCropWidth{};
    std::array<int, 4> rowCropTop{};
    int rowCropHeight = 0;

    // `layoutMode` not 0: one row; 0: 2 x 2 grid.
    static CropLayout compute(const DestinationCorners& corners, int layoutMode, int cameraCount, QSize frame);

    // The cut-out of `slot`, clipped to the frame; empty when nothing of it
    // lies inside, which means: show the frame unrectified.
    QRect cropRect(int slot, const DestinationCorners& corners, int layoutMode, int cameraCount,
                   QSize frame) const;

    // The size of the picture the slot shows: its cut-out, or the whole
    // frame when it has none.
    QSize shownSize(int slot, const DestinationCorners& corners, int layoutMode, int cameraCount,
                    QSize frame) const;
};
