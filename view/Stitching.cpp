#include "Stitching.h"

#include "RemapRuns.h"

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
    auto table = std::make_shared<const SourceTable>(RemapRuns::nearestSources(mapX, mapY, mapX.size()));
    sourcePixels[slot] = table->isEmpty() ? nullptr : std::move(table);
    corners[slot] = destination;
    recomputeLayout();
}

void Stitching::recomputeLayout()
{
    layout = CropLayout::compute(corners, layoutMode, cameraCount, frame);
    for (int slot = 0; slot < maxSlots; ++slot) {
        crops[slot] = layout.cropRect(slot, corners, layoutMode, cameraCount, frame);
        fullPlans[slot].reset();
    }
    ++changes;
}

QRect Stitching::cropRect(int slot) const
{
    return slot >= 0 && slot < maxSlots ? crops[slot] : QRect();
}

bool Stitching::canRectify(int slot, QSize frameSize)
{
    if (slot < 0 || slot >= maxSlots || !sourcePixels[slot] || crops[slot].isEmpty())
        return false;
    const cv::Size tables = sourcePixels[slot]->size();
    if (frameSize != frame || QSize(tables.width, tables.height) != frame) {
        if (!sizeMismatchReported[slot])
            qDebug() << "camera" << slot << "delivers" << frameSize << "frames, the calibration is for" << frame
                     << ": shown unrectified";
        sizeMismatchReported[slot] = true;
        return false;
    }
    return true;
}

QImage Stitching::fullPicture(int slot, const QImage& image, QImage into)
{
    const std::shared_ptr<const DisplayPlan> plan = fullPlan(slot, image.size());
    return plan && plan->render(image, into) ? into : QImage();
}

std::shared_ptr<const DisplayPlan> Stitching::fullPlan(int slot, QSize frameSize)
{
    if (!canRectify(slot, frameSize))
        return nullptr;
    if (!fullPlans[slot])
        fullPlans[slot] = DisplayPlan::rectifying(*sourcePixels[slot], crops[slot],
                                                  {QRect(QPoint(0, 0), crops[slot].size()), 1});
    return fullPlans[slot];
}
