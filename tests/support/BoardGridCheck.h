// Whether a picture shows the identity board as printed: its found corners
// on one grid of square cells at one scale, with no step anywhere.
#pragma once

#include "ChessboardGrid.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

namespace boardcheck {

// The worst distance of a found corner from the grid of `square`-pixel cells
// shifted onto them all; `corners` says how many there were.
inline double worstOffGrid(const ChessboardGrid& grid, double square, int& corners)
{
    std::vector<cv::Point2d> board, picture;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c)
            if (grid.has(c, r)) {
                board.emplace_back(c * square, r * square);
                picture.push_back(grid.at(c, r));
            }
    corners = int(board.size());
    cv::Point2d shift;
    for (std::size_t i = 0; i < board.size(); ++i)
        shift += (picture[i] - board[i]) / double(board.size());
    double worst = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        worst = std::max(worst, cv::norm(picture[i] - board[i] - shift));
    return worst;
}

} // namespace boardcheck
