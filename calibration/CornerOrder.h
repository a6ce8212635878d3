#pragma once

#include "CameraCells.h"
#include "CornerRecord.h"

#include <QCoreApplication>

// Putting each camera's marked corners into the order the calibration works
// in: top-left, top-right, bottom-left, bottom-right.
class CornerOrder
{
    Q_DECLARE_TR_FUNCTIONS(CornerOrder)

public:
    // For the cameras below `cameraCount`: takes every corner that `placesNow`
    // still knows from its current scene point (it may have been dragged since
    // it was placed), relative to the camera's cell, then sorts each list. A
    // record whose placed corner is gone, or that never had one, keeps its point.
    static void orderCorners(CornerLists& corners, int cameraCount, const CameraCells& cells,
                             const CornerPlaces& placesNow = {});

    // The two corners with the smallest y form the top edge, the other two the
    // bottom edge, each edge ordered by x. Records move whole.
    static void sortCorners(QList<CornerRecord>& corners);

    // Whether a run can start: exactly four corner marks per camera in the
    // scene (`markCount` counts corner marks only; measurement marks stay out
    // of it), and four corners recorded for every camera in use and for camera 0.
    static bool cornersComplete(int markCount, const CornerLists& corners, int cameraCount);
    // The same without the marks: four corners for camera 0 and each camera in use.
    static bool recordsComplete(const CornerLists& corners, int cameraCount);
    static QString incompleteMessage();

    // Clears every record's reference to the placed corner `id`, which is
    // about to be deleted; the records keep their points.
    static void detachCorner(CornerLists& corners, CornerId id);
    // Clears all references, for when every placed corner is deleted at once.
    static void detachAllCorners(CornerLists& corners);
};
