#include "MeasureKind.h"

#include "LineMark.h"
#include "MarkKinds.h"

namespace MeasureKinds {

std::unique_ptr<Mark> newMark(MeasureKind kind, MarkHost* scene)
{
    const MarkKind* markKind = MarkKinds::ofTool(kind);
    if (!markKind)
        return nullptr;
    std::unique_ptr<Mark> mark = markKind->make(scene);
    // Depth as the mark file's readers give it; a mark placed by hand is
    // placed to be read, so its labels show whatever its kind's default.
    mark->setZValue(dynamic_cast<LineMark*>(mark.get()) ? 1000 : 5);
    mark->showLabel = true;
    return mark;
}

int pointCount(MeasureKind kind)
{
    const MarkKind* markKind = MarkKinds::ofTool(kind);
    return markKind ? markKind->points : 0;
}

} // namespace MeasureKinds
