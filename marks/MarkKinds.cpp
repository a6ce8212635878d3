#include "MarkKinds.h"

#include "ArcMark.h"
#include "CircleMark.h"
#include "CoordinatesMark.h"
#include "EllipseMark.h"
#include "HLineMark.h"
#include "LineMark.h"
#include "PolygonMark.h"
#include "RectangleMark.h"
#include "VLineMark.h"

#include <algorithm>
#include <iterator>

namespace {

template <class Kind>
std::unique_ptr<Mark> make(MarkHost* scene)
{
    return std::make_unique<Kind>(scene);
}

template <class Kind>
std::unique_ptr<Mark> read(const MarkLine& line, MarkHost* scene)
{
    return Kind::fromLine(line, scene);
}

const MarkKind kinds[] = {
    {MeasureKind::Line, ItemType::Line, "Line", "actionMeasure_Line", 2, make<LineMark>, read<LineMark>},
    {MeasureKind::HorizontalLine, ItemType::HLine, "HLine", "actionMeasure_HLine", 1, make<HLineMark>,
     read<HLineMark>},
    {MeasureKind::VerticalLine, ItemType::Line, "VLine", "actionMeasure_VLine", 1, make<VLineMark>, read<VLineMark>},
    {MeasureKind::Rectangle, ItemType::Rectangle, "Rectangle", "actionMeasure_Rectangle", 2, make<RectangleMark>,
     read<RectangleMark>},
    {MeasureKind::Ellipse, ItemType::Ellipse, "Ellipse", "actionMeasure_Ellipse", 2, make<EllipseMark>,
     read<EllipseMark>},
    {MeasureKind::Circle, ItemType::Circle, "Circle", "actionMeasure_Circle", 3, make<CircleMark>, read<CircleMark>},
    {MeasureKind::Arc, ItemType::Arc, "Arc", "actionMeasure_Arc", 3, make<ArcMark>, read<ArcMark>},
    {MeasureKind::Polygon, ItemType::Polygon, "Polygon", "actionMeasure_Polygon", 0, make<PolygonMark>,
     read<PolygonMark>},
    {MeasureKind::ScaleLine, ItemType::Line, nullptr, "actionScale_From_Line", 2, make<LineMark>, nullptr},
    {MeasureKind::None, ItemType::Coordinates, "Coordinates", nullptr, 1, make<CoordinatesMark>,
     read<CoordinatesMark>},
};

} // namespace

namespace MarkKinds {

const MarkKind* begin() { return std::begin(kinds); }

const MarkKind* end() { return std::end(kinds); }

const MarkKind* ofTool(MeasureKind tool)
{
    if (tool == MeasureKind::None)
        return nullptr;
    const MarkKind* kind = std::find_if(begin(), end(), [tool](const MarkKind& each) { return each.tool == tool; });
    return kind == end() ? nullptr : kind;
}

const MarkKind* ofTypeWord(const QString& word)
{
    const MarkKind* kind = std::find_if(
        begin(), end(), [&word](const MarkKind& each) { return each.typeWord && word == QLatin1String(each.typeWord); });
    return kind == end() ? nullptr : kind;
}

} // namespace MarkKinds
