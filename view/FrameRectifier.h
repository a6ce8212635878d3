#pragma once

#include "RemapRuns.h"

#include <QRect>

#include <opencv2/core.hpp>

// One slot's rectification: keeps the run tables derived from the slot's
// remap tables for its current cut-out, and rebuilds them only when the cut-out
// or the tables change. The window calls invalidate() whenever it rebuilds a
// slot's tables in place (cv::Mat may reuse the same memory for new values).
class FrameRectifier
{
public:
    // The cut-out `crop` of `frame` rectified with `mapX`/`mapY`. Empty when
    // the frame does not have the tables' size or an 8-bit type, or the crop
    // is empty, or there is not enough memory to rectify: the caller then
    // shows the frame unrectified. The result is valid until the next call.
    cv::Mat rectify(const cv::Mat& frame, const cv::Mat& mapX, const cv::Mat& mapY, const QRect& crop);

    void invalidate();

private:
    cv::Mat rectifyWithRuns(const cv::Mat& frame, const cv::Mat& mapX, const cv::Mat& mapY, const QRect& crop);
    bool tablesMatch(const cv::Mat& mapX, const cv::Mat& mapY, const cv::Rect& region) const;

    RemapRuns runs;
    const uchar* mapXData = nullptr;
    const uchar* mapYData = nullptr;
    cv::Size mapSize;
    cv::Rect wantedRegion;
    cv::Mat output;
};
