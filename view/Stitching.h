#pragma once

#include "CropLayout.h"
#include "FrameRectifier.h"

#include <QImage>
#include <QSize>

#include <opencv2/core.hpp>

#include <array>

// The stitched picture's state: each slot's remap tables and destination
// corners, and the crop layout that joins the slots' cut-outs, recomputed
// when the tables or the layout change rather than for every frame.
// GUI thread only.
class Stitching
{
public:
    static constexpr int maxSlots = 4;

    // `layoutMode` not 0: one row; 0: a 2 x 2 grid. Forgets nothing.
    void configure(int layoutMode, int cameraCount, QSize frameSize);

    // One slot's tables (CV_32FC1 of the frame size) and its destination
    // rectangle (top-left, top-right, bottom-left, bottom-right).
    void setSlot(int slot, const cv::Mat& mapX, const cv::Mat& mapY, const QList<QPointF>& destinationCorners);

    QSize frameSize() const { return frame; }
    const DestinationCorners& destinationCorners() const { return corners; }
    const CropLayout& cropLayout() const { return layout; }
    QRect cropRect(int slot) const;

    // The slot's cut-out of `img` rectified, in `keep`'s memory (valid until
    // the slot's next frame). `img` itself when it cannot be rectified: a
    // frame of another size than the tables' (said once per slot in the log),
    // a slot without tables, or a cut-out outside the frame.
    QImage rectified(int slot, const QImage& img, cv::Mat& keep);

private:
    void recomputeLayout();

    int layoutMode = 1;
    int cameraCount = 0;
    QSize frame;
    std::array<cv::Mat, maxSlots> mapsX;
    std::array<cv::Mat, maxSlots> mapsY;
    DestinationCorners corners;
    CropLayout layout;
    std::array<QRect, maxSlots> crops;
    std::array<FrameRectifier, maxSlots> rectifiers;
    std::array<bool, maxSlots> sizeMismatchReported{};
};
