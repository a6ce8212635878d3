#include "MeasureKind.h"

#include "ArcMark.h"
#include "CircleMark.h"
#include "EllipseMark.h"
#include "HLineMark.h"
#include "LineMark.h"
#include "PolygonMark.h"
#include "RectangleMark.h"
#include "VLineMark.h"

namespace MeasureKinds {
namespace {

std::unique_ptr<Mark> bareMark(MeasureKind kind, MarkHost* scene)
{
    switch (kind) {
    case MeasureKind::Line:
    case MeasureKind::ScaleLine: return std::make_unique<LineMark>(scene);
    case MeasureKind::HorizontalLine: return std::make_unique<HLineMark>(scene);
    case MeasureKind::VerticalLine: return std::make_unique<VLineMark>(scene);
    case MeasureKind::Rectangle: return std::make_unique<RectangleMark>(scene);
    case MeasureKind::Ellipse: return std::make_unique<EllipseMark>(scene);
    case MeasureKind::Circle: return std::make_unique<CircleMark>(scene);
    case MeasureKind::Arc: return std::make_unique<ArcMark>(scene);
    case MeasureKind::Polygon: return std::make_unique<PolygonMark>(scene);
    case MeasureKind::None: break;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Mark> newMark(MeasureKind kind, MarkHost* scene)
{
    std::unique_ptr<Mark> mark = bareMark(kind, scene);
    if (!mark)
        return nullptr;
    // Depth as the mark file's readers give it; a mark placed by hand is
    // placed to be read, so its labels show whatever its kind's default.
    mark->setZValue(dynamic_cast<LineMark*>(mark.get()) ? 1000 : 5);
    mark->showLabel = true;
    return mark;
}

int pointCount(MeasureKind kind)
{
    switch (kind) {
    case MeasureKind::HorizontalLine:
    case MeasureKind::VerticalLine: return 1;
    case MeasureKind::Line:
    case MeasureKind::ScaleLine:
    case MeasureKind::Rectangle:
    case MeasureKind::Ellipse: return 2;
    case MeasureKind::Circle:
    case MeasureKind::Arc: return 3;
    case MeasureKind::Polygon:
    case MeasureKind::None: break;
    }
    return 0;
}

} // namespace MeasureKinds
