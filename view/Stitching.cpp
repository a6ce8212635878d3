#include "Stitching.h"

#include "FrameConversion.h"

#include <QDebug>

void Stitching::configure(int mode, int count, QSize frameSize)
{
    layoutMode = mode;
    cameraCount = count;
    frame = frameSize;
    recomputeLayout();
}

void Stitching::setSlot(int slot, const cv::Mat& mapX, const cv::Mat& mapY, const QList<QPointF>& destination)
{
    if (slot < 0 || slot >= maxSlots)
        return;
    mapsX[slot] = mapX;
    mapsY[slot] = mapY;
    corners[slot] = destination;
    // New tables may reuse the memory of the old ones.
    rectifiers[slot].invalidate();
    recomputeLayout();
}

void Stitching::recomputeLayout()
{
    layout = CropLayout::compute(corners, layoutMode, cameraCount, frame);
    for (int slot = 0; slot < maxSlots; ++slot)
        crops[slot] = layout.cropRect(slot, corners, layoutMode, cameraCount, frame);
}

QRect Stitching::cropRect(int slot) const
{
    return slot >= 0 && slot < maxSlots ? crops[slot] : QRect();
}

QImage Stitching::rectified(int slot, const QImage& img, cv::Mat& keep)
{
    if (slot < 0 || slot >= maxSlots)
        return img;
    if (img.size() != frame) {
        if (!sizeMismatchReported[slot])
            qDebug() << "camera" << slot << "delivers" << img.size() << "frames, the calibration is for" << frame
                     << ": shown unrectified";
        sizeMismatchReported[slot] = true;
        return img;
    }
    keep = rectifiers[slot].rectify(FrameConversion::matOver(img), mapsX[slot], mapsY[slot], crops[slot]);
    if (keep.empty())
        return img;
    return FrameConversion::imageOver(keep, img.format());
}
