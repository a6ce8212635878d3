#pragma once

#include <QList>
#include <QPointF>

#include <array>
#include <functional>
#include <optional>

// Names a corner the operator placed on the screen, so that a run can ask
// where it lies now; calibration knows nothing else of it. Never given twice
// in one run of the program, so a corner gone is never taken for a new one.
using CornerId = quint64;
constexpr CornerId noCorner = 0;

// Where a placed corner lies now in scene coordinates; nothing once it is gone.
using CornerPlaces = std::function<std::optional<QPointF>(CornerId)>;

// One marked calibration corner: where it lies in its camera's own frame
// pixels, and the placed corner it came from. `id` is noCorner for corners
// read from a calibration file, and is cleared when the placed corner is
// deleted, so that nothing asks after it.
struct CornerRecord
{
    QPointF point;
    CornerId id = noCorner;
};

// The corners of each of the four camera slots.
using CornerLists = std::array<QList<CornerRecord>, 4>;
