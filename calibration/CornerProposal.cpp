#include "CornerProposal.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct CellRectangle
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

QPointF centreOf(const ChessboardGrid& grid, const CellRectangle& r)
{
    const cv::Point2d sum =
        grid.at(r.left, r.top) + grid.at(r.right, r.top) + grid.at(r.left, r.bottom) + grid.at(r.right, r.bottom);
    return QPointF(sum.x / 4, sum.y / 4);
}

double distanceToMiddle(const ChessboardGrid& grid, const CellRectangle& r, QSize frame)
{
    const QPointF d = centreOf(grid, r) - QPointF(0.5 * frame.width(), 0.5 * frame.height());
    return d.x() * d.x() + d.y() * d.y();
}

std::vector<int> targetLines(const ChessboardGrid& grid, bool columns)
{
    std::vector<int> lines;
    const int count = columns ? grid.columns() : grid.rows();
    const int across = columns ? grid.rows() : grid.columns();
    for (int line = 0; line < count; ++line) {
        for (int k = 0; k < across; ++k) {
            if (columns ? grid.isTarget(line, k) : grid.isTarget(k, line)) {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

// Rectangles between neighbouring target lines whose four corners all carry
// targets; of several, the one nearest the middle of the frame.
std::optional<CellRectangle> targetRectangle(const ChessboardGrid& grid, QSize frame)
{
    const std::vector<int> columns = targetLines(grid, true);
    const std::vector<int> rows = targetLines(grid, false);
    std::optional<CellRectangle> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            const CellRectangle candidate{columns[c], rows[r], columns[c + 1], rows[r + 1]};
            if (!grid.isTarget(candidate.left, candidate.top) || !grid.isTarget(candidate.right, candidate.top)
                || !grid.isTarget(candidate.left, candidate.bottom)
                || !grid.isTarget(candidate.right, candidate.bottom))
                continue;
            const double distance = distanceToMiddle(grid, candidate, frame);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    }
    return best;
}

// The largest rectangle all of whose corners were found; of equal ones, the
// one nearest the middle of the frame.
std::optional<CellRectangle> largestWholeRectangle(const ChessboardGrid& grid, QSize frame)
{
    const int columns = grid.columns();
    const int rows = grid.rows();
    // found[r][c] counts the corners found above and left of (c, r).
    std::vector<std::vector<int>> found(rows + 1, std::vector<int>(columns + 1, 0));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            found[r + 1][c + 1] = found[r][c + 1] + found[r + 1][c] - found[r][c] + (grid.has(c, r) ? 1 : 0);
    }
    auto whole = [&found](const CellRectangle& x) {
        const int inside = found[x.bottom + 1][x.right + 1] - found[x.top][x.right + 1] - found[x.bottom + 1][x.left]
                           + found[x.top][x.left];
        return inside == (x.right - x.left + 1) * (x.bottom - x.top + 1);
    };
    std::optional<CellRectangle> best;
    int bestArea = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int top = 0; top < rows; ++top) {
        for (int bottom = top + 1; bottom < rows; ++bottom) {
            for (int left = 0; left < columns; ++left) {
                for (int right = left + 1; right < columns; ++right) {
                    const CellRectangle candidate{left, top, right, bottom};
                    const int area = (right - left) * (bottom - top);
                    if (area < bestArea || !whole(candidate))
                        continue;
                    const double distance = distanceToMiddle(grid, candidate, frame);
                    if (area > bestArea || distance < bestDistance) {
                        best = candidate;
                        bestArea = area;
                        bestDistance = distance;
                    }
                }
            }
        }
    }
    return best;
}

// To a hundredth of a pixel at most, as the mark file keeps a corner: finer digits
// are below what the board's pixels can tell, and a corner a thousandth
// short of a whole pixel would move a cut-out's edge by a whole one.
double hundredths(double value)
{
    return std::round(value * 100) / 100;
}

QPointF asShown(const cv::Point2d& framePoint)
{
    return QPointF(hundredths(framePoint.x + 0.5), hundredths(framePoint.y + 0.5));
}

} // namespace

std::optional<ProposedCorners> CornerProposal::propose(const ChessboardGrid& grid, QSize frame)
{
    std::optional<CellRectangle> rectangle = targetRectangle(grid, frame);
    const bool onTargets = rectangle.has_value();
    if (!rectangle)
        rectangle = largestWholeRectangle(grid, frame);
    if (!rectangle)
        return std::nullopt;
    const CellRectangle& r = *rectangle;
    ProposedCorners proposal;
    proposal.corners = {asShown(grid.at(r.left, r.top)), asShown(grid.at(r.right, r.top)),
                        asShown(grid.at(r.left, r.bottom)), asShown(grid.at(r.right, r.bottom))};
    proposal.xCount = r.right - r.left;
    proposal.yCount = r.bottom - r.top;
    proposal.onTargets = onTargets;
    return proposal;
}
