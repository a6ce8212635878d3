#include "CornerMarks.h"

#include "CoordinatesMark.h"
#include "InteractiveScene.h"

namespace CornerMarks {

CornerId idOf(const Mark* mark) { return mark ? mark->serial() : noCorner; }

// Looked up among the scene's marks, so that an id whose mark was deleted
// meanwhile finds nothing.
CoordinatesMark* markOf(const InteractiveScene& scene, CornerId id)
{
    if (id == noCorner)
        return nullptr;
    for (Mark* mark : scene.marks()) {
        if (idOf(mark) == id)
            return dynamic_cast<CoordinatesMark*>(mark);
    }
    return nullptr;
}

CornerPlaces placesIn(const InteractiveScene& scene)
{
    return [&scene](CornerId id) -> std::optional<QPointF> {
        if (const CoordinatesMark* mark = markOf(scene, id))
            return mark->point();
        return std::nullopt;
    };
}

void setShown(InteractiveScene& scene, bool shown)
{
    for (Mark* mark : scene.marks()) {
        if (dynamic_cast<CoordinatesMark*>(mark))
            mark->setVisible(shown);
    }
}

QString lineFor(InteractiveScene& scene, const QPointF& scenePoint)
{
    CoordinatesMark corner(&scene);
    corner.setPoint(scenePoint);
    return corner.toLine();
}

void removeAll(InteractiveScene& scene, QList<CornerRecord>& corners)
{
    // The scene tells the window of each deletion, which may touch the list:
    // it is taken first.
    const QList<CornerRecord> gone = corners;
    corners.clear();
    for (const CornerRecord& record : gone) {
        if (CoordinatesMark* mark = markOf(scene, record.id))
            scene.removeCoordinatesMark(mark);
    }
}

std::optional<CameraCells::Hit> file(InteractiveScene& scene, CornerLists& corners, const CameraCells& cells,
                                     const QPointF& scenePoint, const Mark* mark)
{
    const auto hit = cells.locate(scenePoint);
    if (!hit)
        return std::nullopt;
    QList<CornerRecord>& camera = corners[hit->camera];
    camera.append(CornerRecord{hit->point, idOf(mark)});
    while (camera.size() > 4) {
        if (CoordinatesMark* oldest = markOf(scene, camera.takeFirst().id))
            scene.removeCoordinatesMark(oldest);
    }
    return hit;
}

void fileAllHidden(InteractiveScene& scene, CornerLists& corners, const CameraCells& cells)
{
    QList<CoordinatesMark*> found;
    for (Mark* mark : scene.marks()) {
        if (auto* corner = dynamic_cast<CoordinatesMark*>(mark))
            found << corner;
    }
    // Filing may delete a mark that a fifth corner of its camera replaces.
    for (CoordinatesMark* corner : found) {
        if (markOf(scene, idOf(corner)))
            file(scene, corners, cells, corner->point(), corner);
    }
    setShown(scene, false);
}

} // namespace CornerMarks
