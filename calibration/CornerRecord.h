#pragma once

#include <QList>
#include <QPointF>

#include <array>

class CoordinatesMark;

// One marked calibration corner: where it lies in its camera's own frame
// pixels, and the corner mark it came from. The scene owns the mark; `mark`
// is null for corners read from a calibration file and must be cleared by
// whoever deletes the mark, so that nothing reaches a deleted item.
struct CornerRecord
{
    QPointF point;
    CoordinatesMark* mark = nullptr;
};

// The corners of each of the four camera slots.
using CornerLists = std::array<QList<CornerRecord>, 4>;

// Destination corners of each slot (top-left, top-right, bottom-left, bottom-right).
using DestinationLists = std::array<QList<QPointF>, 4>;
