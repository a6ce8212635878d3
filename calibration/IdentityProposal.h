#pragma once

#include "ChessboardGrid.h"
#include "CornerProposal.h"
#include "LensModel.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// Every camera's corners chosen together on a board whose corners carry
// identity: neighbours meet on a board line both see, so their rectangles
// share an edge by construction, and cameras whose views of the board do not
// run in the layout's order are named instead of stitched.
struct IdentityProposal
{
    std::array<std::optional<ProposedCorners>, 4> proposals;
    // Empty when every camera got corners; otherwise why none did.
    QString problem;
};

class IdentityProposer
{
    Q_DECLARE_TR_FUNCTIONS(IdentityProposer)

public:
    // `grids`: each camera's corners at their places on the board (column
    // and row of the board's lines) in its frame of size `frames`, for the
    // slots below `cameraCount`. `lenses`: how each camera's lens bends its
    // frame; the board's lines are placed on the straightened corners and the
    // proposed corners shown where the frame shows them.
    static IdentityProposal propose(const std::array<std::optional<ChessboardGrid>, 4>& grids,
                                    const std::array<QSize, 4>& frames, int layoutMode, int cameraCount,
                                    const std::array<LensModel, 4>& lenses = {});
};
