#pragma once

#include "SlotCalibration.h"

#include <QImage>
#include <QSize>

#include <array>

// The stitched picture a calibration makes of one frame per camera: each
// frame rectified through its tables, cut out and placed as the calibrated
// view places it, one scene pixel to an image pixel, nothing drawn over it.
class StitchedPicture
{
public:
    // Grey; null when no slot could be placed.
    static QImage compose(const std::array<QImage, 4>& frames, const std::array<SlotCalibration, 4>& calibrations,
                          int layoutMode, int cameraCount, QSize frame);
};
