#pragma once

#include "ChessboardGrid.h"

#include <QPointF>
#include <QSize>

#include <array>
#include <optional>

// The four corners proposed for one camera, as the operator would mark them.
struct ProposedCorners
{
    // Top-left, top-right, bottom-left, bottom-right, in the camera's frame
    // pixels as its picture shows them (pixel (i, j) covers [i, i + 1) x [j, j + 1)).
    std::array<QPointF, 4> corners;
    // Cells between them across and down.
    int xCount = 0;
    int yCount = 0;
    // Whether the board chose the rectangle (its target rings, or the
    // identity of its corners); otherwise it is the largest of whole cells
    // the camera sees, and nothing says where it meets its neighbours.
    bool onTargets = false;
};

// Which rectangle of the board's cells a camera calibrates on. A board that
// repeats one pattern cannot tell which of its lines two cameras share, so
// the board marks them: target rings around the corners of each camera's
// rectangle, where neighbouring rectangles meet. Without targets the largest
// rectangle of whole cells the camera sees is taken.
class CornerProposal
{
public:
    static std::optional<ProposedCorners> propose(const ChessboardGrid& grid, QSize frame);
};
