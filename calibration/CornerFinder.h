#pragma once

#include "ChessboardGrid.h"
#include "CornerProposal.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <array>
#include <optional>

// What looking for the board in every camera's frame gave.
struct FoundCorners
{
    std::array<std::optional<ChessboardGrid>, 4> grids;
    std::array<std::optional<ProposedCorners>, 4> proposals;

    // The slots below `cameraCount` that got no proposal.
    QList<int> missing(int cameraCount) const;
};

class CornerFinder
{
public:
    // The frame as 8-bit grey in memory of its own; empty for a null frame.
    static cv::Mat greyOf(const QImage& frame);

    // Finds the board in the frames of the slots below `cameraCount`, all at
    // once, and proposes each camera's corners. `minimum`: the inner corners
    // the board must show at least, across and down.
    static FoundCorners find(const std::array<QImage, 4>& frames, int cameraCount, QSize minimum);
    // The board alone, without proposals.
    static std::array<std::optional<ChessboardGrid>, 4> detectAll(const std::array<QImage, 4>& frames,
                                                                  int cameraCount, QSize minimum);
};
