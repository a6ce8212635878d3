#include "ChessboardGrid.h"

#include <algorithm>

ChessboardGrid::ChessboardGrid(int columns, int rows)
    : columnCount(std::max(columns, 0))
    , rowCount(std::max(rows, 0))
    , points(std::size_t(columnCount) * rowCount)
    , found(points.size(), 0)
    , targets(points.size(), 0)
{
}

bool ChessboardGrid::inside(int column, int row) const
{
    return column >= 0 && row >= 0 && column < columnCount && row < rowCount;
}

bool ChessboardGrid::has(int column, int row) const
{
    return inside(column, row) && found[index(column, row)];
}

cv::Point2d ChessboardGrid::at(int column, int row) const
{
    return has(column, row) ? points[index(column, row)] : cv::Point2d();
}

void ChessboardGrid::set(int column, int row, const cv::Point2d& point)
{
    if (!inside(column, row))
        return;
    points[index(column, row)] = point;
    found[index(column, row)] = 1;
}

void ChessboardGrid::remove(int column, int row)
{
    if (!inside(column, row))
        return;
    found[index(column, row)] = 0;
    targets[index(column, row)] = 0;
}

bool ChessboardGrid::isTarget(int column, int row) const
{
    return has(column, row) && targets[index(column, row)];
}

void ChessboardGrid::setTarget(int column, int row, bool target)
{
    if (has(column, row))
        targets[index(column, row)] = target ? 1 : 0;
}

double ChessboardGrid::medianCell() const
{
    std::vector<double> steps;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            if (has(c, r) && has(c + 1, r))
                steps.push_back(cv::norm(at(c + 1, r) - at(c, r)));
            if (has(c, r) && has(c, r + 1))
                steps.push_back(cv::norm(at(c, r + 1) - at(c, r)));
        }
    }
    if (steps.empty())
        return 0;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}
