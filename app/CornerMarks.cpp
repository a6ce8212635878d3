#include "CornerMarks.h"

#include "CoordinatesMark.h"
#include "InteractiveScene.h"

namespace CornerMarks {

CornerId idOf(const Mark* mark) { return reinterpret_cast<CornerId>(mark); }

// Looked up among the scene's marks rather than cast back, so that an id
// whose mark was deleted meanwhile finds nothing.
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

} // namespace CornerMarks
