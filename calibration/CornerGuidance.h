#pragma once

#include "CameraCells.h"
#include "CornerRecord.h"

#include <QCoreApplication>
#include <QPointF>
#include <QString>

// What the operator is about to mark: the camera a press at the pointer
// files its corner under, and which of that camera's four corners it is.
class CornerGuidance
{
    Q_DECLARE_TR_FUNCTIONS(CornerGuidance)

public:
    // "Camera 1: corner 3 of 4". Off the cells of the cameras in use it
    // names the first camera still short of four placed corners.
    static QString text(const CornerLists& corners, const CameraCells& cells, const QPointF& pointer, int cameraCount);

    // The corners of `camera` placed on the screen (not those read from a
    // calibration file).
    static int placedCount(const CornerLists& corners, int camera);
};
