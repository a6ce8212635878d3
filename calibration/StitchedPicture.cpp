#include "StitchedPicture.h"

#include "CornerFinder.h"
#include "StitchedPlacement.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

QImage StitchedPicture::compose(const std::array<QImage, 4>& frames, const std::array<SlotCalibration, 4>& calibrations,
                                int layoutMode, int cameraCount, QSize frame)
{
    const int count = std::clamp(cameraCount, 0, 4);
    std::array<QList<QPointF>, 4> destination;
    for (int slot = 0; slot < count; ++slot)
        destination[slot] = calibrations[slot].destinationCorners;
    const StitchedPlacement placement = StitchedPlacement::of(destination, layoutMode, count, frame);
    QRect bounds;
    for (int slot = 0; slot < count; ++slot)
        bounds |= QRect(placement.positions[slot].toPoint(), placement.crops[slot].size());
    if (bounds.isEmpty())
        return QImage();
    QImage stitched(bounds.size(), QImage::Format_Grayscale8);
    stitched.fill(0);
    const cv::Mat target(stitched.height(), stitched.width(), CV_8UC1, stitched.bits(), std::size_t(stitched.bytesPerLine()));
    for (int slot = 0; slot < count; ++slot) {
        const SlotCalibration& c = calibrations[slot];
        const cv::Mat grey = CornerFinder::greyOf(frames[slot]);
        const QRect crop = placement.crops[slot] & QRect(QPoint(0, 0), frame);
        if (grey.empty() || c.map1.empty() || crop.isEmpty())
            continue;
        const cv::Rect area(crop.x(), crop.y(), crop.width(), crop.height());
        cv::Mat rectified;
        cv::remap(grey, rectified, c.map1(area), c.map2(area), cv::INTER_NEAREST, cv::BORDER_REPLICATE);
        const QPoint at = placement.positions[slot].toPoint() - bounds.topLeft();
        const cv::Rect place(at.x(), at.y(), area.width, area.height);
        const cv::Rect inside = place & cv::Rect(0, 0, target.cols, target.rows);
        rectified(cv::Rect(inside.x - place.x, inside.y - place.y, inside.width, inside.height)).copyTo(target(inside));
    }
    return stitched;
}
