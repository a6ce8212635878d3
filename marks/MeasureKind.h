// The kinds of measurement the mouse can place, and what placing each takes.
#pragma once

#include <memory>

class Mark;
class MarkHost;

enum class MeasureKind {
    None,
    Line,
    HorizontalLine,
    VerticalLine,
    Rectangle,
    Ellipse,
    Circle,
    Arc,
    Polygon,
    // A line whose length sets the scale; it is not kept as a mark.
    ScaleLine,
};

namespace MeasureKinds {

// A new mark of the kind, set up as a mark of that kind read from the mark
// file would be; null for None.
std::unique_ptr<Mark> newMark(MeasureKind kind, MarkHost* scene);
// How many points place a mark of the kind; 0 for a polygon, which takes any number.
int pointCount(MeasureKind kind);

} // namespace MeasureKinds
