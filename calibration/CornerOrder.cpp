#include "CornerOrder.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

void CornerOrder::orderCorners(CornerLists& corners, int cameraCount, const CameraCells& cells,
                               const CornerPlaces& placesNow)
{
    const int count = std::clamp(cameraCount, 0, int(corners.size()));
    for (int camera = 0; camera < count; ++camera) {
        for (CornerRecord& record : corners[camera]) {
            if (record.id == noCorner || !placesNow)
                continue;
            const std::optional<QPointF> current = placesNow(record.id);
            if (!current)
                continue;
            qDebug() << "before" << record.id << *current << record.point;
            // A corner somewhere undefined cannot be calibrated; its last good point stands.
            if (std::isfinite(current->x()) && std::isfinite(current->y()))
                record.point = *current - cells.offset(camera);
            qDebug() << "after" << record.point;
        }
    }
    for (int camera = 0; camera < count; ++camera)
        sortCorners(corners[camera]);
}

void CornerOrder::sortCorners(QList<CornerRecord>& corners)
{
    std::stable_sort(corners.begin(), corners.end(),
                     [](const CornerRecord& a, const CornerRecord& b) { return a.point.y() < b.point.y(); });
    if (corners.size() >= 2 && corners[0].point.x() > corners[1].point.x())
        corners.swapItemsAt(0, 1);
    if (corners.size() >= 4 && corners[2].point.x() > corners[3].point.x())
        corners.swapItemsAt(2, 3);
}

bool CornerOrder::cornersComplete(int markCount, const CornerLists& corners, int cameraCount)
{
    return markCount == 4 * cameraCount && recordsComplete(corners, cameraCount);
}

bool CornerOrder::recordsComplete(const CornerLists& corners, int cameraCount)
{
    if (cameraCount < 0 || cameraCount > int(corners.size()) || corners[0].size() != 4)
        return false;
    for (int camera = 0; camera < cameraCount; ++camera) {
        if (corners[camera].size() != 4)
            return false;
    }
    return true;
}

QString CornerOrder::incompleteMessage()
{
    return tr("Please mark 4 corners for each camera first.");
}

void CornerOrder::detachCorner(CornerLists& corners, CornerId id)
{
    if (id == noCorner)
        return;
    for (QList<CornerRecord>& list : corners) {
        for (CornerRecord& record : list) {
            if (record.id == id)
                record.id = noCorner;
        }
    }
}

void CornerOrder::detachAllCorners(CornerLists& corners)
{
    for (QList<CornerRecord>& list : corners) {
        for (CornerRecord& record : list)
            record.id = noCorner;
    }
}
