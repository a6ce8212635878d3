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

int ChessboardGrid::cornerCount() const
{
    return int(std::count(found.begin(), found.end(), 1));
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

namespace {

double meanStep(const ChessboardGrid& grid, int dc, int dr)
{
    double sum = 0;
    int count = 0;
    for (int r = 0; r + dr < grid.rows(); ++r) {
        for (int c = 0; c + dc < grid.columns(); ++c) {
            if (grid.has(c, r) && grid.has(c + dc, r + dr)) {
                sum += cv::norm(grid.at(c + dc, r + dr) - grid.at(c, r));
                ++count;
            }
        }
    }
    return count ? sum / count : 0;
}

} // namespace

double ChessboardGrid::cellWidth() const { return meanStep(*this, 1, 0); }

double ChessboardGrid::cellHeight() const { return meanStep(*this, 0, 1); }
