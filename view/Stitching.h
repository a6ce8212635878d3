#pragma once

#include "CropLayout.h"
#include "DisplayPlan.h"
#include "SourceTable.h"

#include <QImage>
#include <QSize>

#include <opencv2/core.hpp>

#include <array>
#include <memory>

// The stitched picture's state: each slot's remap tables (kept as the source
// pixels they pick, which is all nearest-neighbour remapping needs, in runs) and destination
// corners, and the crop layout that joins the slots' cut-outs, recomputed
// when the tables or the layout change rather than for every frame.
// GUI thread only. The tables and plans it hands out are shared, never changed.
class Stitching
{
public:
    static constexpr int maxSlots = 4;

    // `layoutMode` not 0: one row; 0: a 2 x 2 grid. Forgets nothing.
    void configure(int layoutMode, int cameraCount, QSize frameSize);

    // One slot's tables (CV_32FC1 of the frame size) and its destination
    // rectangle (top-left, top-right, bottom-left, bottom-right).
    void setSlot(int slot, const cv::Mat& mapX, const cv::Mat& mapY, const QList<QPointF>& destinationCorners);

    QRect cropRect(int slot) const;
    // The source pixels the slot's tables pick; null without them. Shared,
    // so that a plan being built keeps the table it started with.
    std::shared_ptr<const SourceTable> sources(int slot) const { return sourcePixels[clamped(slot)]; }
    // Changes whenever any slot's tables or the layout change.
    quint64 generation() const { return changes; }

    // Whether frames of `frameSize` can be rectified for the slot: it has
    // tables of that size and a cut-out inside the frame. A frame that
    // cannot is shown as it is (said once per slot in the log).
    bool canRectify(int slot, QSize frameSize);

    // The slot's cut-out of `frame` rectified at full resolution, as screen
    // pixels (RGB32), in `into`'s memory when it is an image of that size and
    // format that nobody else holds; null when it cannot be rectified.
    QImage fullPicture(int slot, const QImage& frame, QImage into = QImage());
    // The plan that makes that picture; null when frames of `frameSize` cannot be rectified.
    std::shared_ptr<const DisplayPlan> fullPlan(int slot, QSize frameSize);

private:
    static int clamped(int slot) { return slot < 0 ? 0 : slot >= maxSlots ? maxSlots - 1 : slot; }
    void recomputeLayout();

    int layoutMode = 1;
    int cameraCount = 0;
    QSize frame;
    std::array<std::shared_ptr<const SourceTable>, maxSlots> sourcePixels;
    DestinationCorners corners;
    CropLayout layout;
    std::array<QRect, maxSlots> crops;
    // Built when first needed, forgotten when the tables or the layout change.
    std::array<std::shared_ptr<const DisplayPlan>, maxSlots> fullPlans;
    std::array<bool, maxSlots> sizeMismatchReported{};
    quint64 changes = 0;
};
