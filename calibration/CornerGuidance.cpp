#include "CornerGuidance.h"

#include <algorithm>

int CornerGuidance::placedCount(const CornerLists& corners, int camera)
{
    if (camera < 0 || camera >= int(corners.size()))
        return 0;
    return int(std::count_if(corners[camera].begin(), corners[camera].end(),
                             [](const CornerRecord& record) { return record.id != noCorner; }));
}

QString CornerGuidance::text(const CornerLists& corners, const CameraCells& cells, const QPointF& pointer,
                             int cameraCount)
{
    const int count = std::clamp(cameraCount, 1, int(corners.size()));
    const std::optional<CameraCells::Hit> hit = cells.locate(pointer);
    int camera = hit && hit->camera < count ? hit->camera : -1;
    for (int c = 0; camera < 0 && c < count; ++c) {
        if (placedCount(corners, c) < 4)
            camera = c;
    }
    if (camera < 0)
        camera = 0;
    // A fifth corner takes the place of the first: the count starts again.
    const int next = placedCount(corners, camera) % 4 + 1;
    return tr("Camera %1: corner %2 of 4").arg(camera).arg(next);
}
