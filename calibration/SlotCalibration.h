#pragma once

#include "LensModel.h"

#include <QList>
#include <QPointF>

#include <opencv2/core.hpp>

// Everything one camera slot's calibration consists of.
struct SlotCalibration
{
    cv::Mat matrix;                    // 3 x 3 CV_64F, ideal frame points to rectified picture
    LensModel lens;                    // how the lens bends the frame; ideal when nothing was found
    QList<QPointF> sourceCorners;      // marked corners: top-left, top-right, bottom-left, bottom-right
    QList<QPointF> destinationCorners; // the rectangle they are moved onto, same order
    cv::Mat map1;                      // remap tables, CV_32FC1 of the frame size
    cv::Mat map2;
};
