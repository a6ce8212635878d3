#include "FrameRectifier.h"

#include <new>

cv::Mat FrameRectifier::rectify(const cv::Mat& frame, const cv::Mat& mapX, const cv::Mat& mapY, const QRect& crop)
{
    if (crop.isEmpty() || frame.empty() || frame.size() != mapX.size())
        return cv::Mat();
    // The run table can take several times the memory of the tables it is
    // derived from; without that memory the frame is shown as it is.
    try {
        return rectifyWithRuns(frame, mapX, mapY, crop);
    } catch (const std::bad_alloc&) {
    } catch (const cv::Exception&) {
    }
    invalidate();
    output.release();
    return cv::Mat();
}

cv::Mat FrameRectifier::rectifyWithRuns(const cv::Mat& frame, const cv::Mat& mapX, const cv::Mat& mapY,
                                        const QRect& crop)
{
    const cv::Rect region(crop.x(), crop.y(), crop.width(), crop.height());
    if (!tablesMatch(mapX, mapY, region)) {
        runs = RemapRuns(mapX, mapY, mapX.size(), region);
        mapXData = mapX.data;
        mapYData = mapY.data;
        mapSize = mapX.size();
        wantedRegion = region;
    }
    // Reuse the last output unless someone still holds it.
    if (output.u && output.u->refcount > 1)
        output.release();
    if (!runs.apply(frame, output))
        return cv::Mat();
    return output;
}

void FrameRectifier::invalidate()
{
    runs = RemapRuns();
    mapXData = mapYData = nullptr;
}

bool FrameRectifier::tablesMatch(const cv::Mat& mapX, const cv::Mat& mapY, const cv::Rect& region) const
{
    return !runs.isEmpty() && mapX.data == mapXData && mapY.data == mapYData && mapX.size() == mapSize
           && region == wantedRegion;
}
