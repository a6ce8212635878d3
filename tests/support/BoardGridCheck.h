// Whether a picture shows the identity board as printed: its found corners
// on one grid of square cells at one scale, with no step anywhere, and its
// lines straight.
#pragma once

#include "ChessboardGrid.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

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

// The worst distance of a found corner from the straight line fitted to its
// row, or its column, of at least three corners.
inline double worstOffLine(const ChessboardGrid& grid)
{
    const auto worstOff = [](const std::vector<cv::Point2f>& points) {
        if (points.size() < 3)
            return 0.0;
        cv::Vec4f line;
        cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
        double worst = 0;
        for (const cv::Point2f& p : points)
            worst = std::max(worst, double(std::abs((p.x - line[2]) * line[1] - (p.y - line[3]) * line[0])));
        return worst;
    };
    double worst = 0;
    // Rows first, then columns.
    for (int pass = 0; pass < 2; ++pass) {
        const int lines = pass ? grid.columns() : grid.rows(), along = pass ? grid.rows() : grid.columns();
        for (int line = 0; line < lines; ++line) {
            std::vector<cv::Point2f> points;
            for (int k = 0; k < along; ++k) {
                const int c = pass ? line : k, r = pass ? k : line;
                if (grid.has(c, r))
                    points.emplace_back(grid.at(c, r));
            }
            worst = std::max(worst, worstOff(points));
        }
    }
    return worst;
}

} // namespace boardcheck
