#include "IdentityProposal.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One camera's view of the board.
struct View
{
    cv::Mat boardToFrame;              // board lines to ideal frame pixels (the lens's bending removed)
    std::vector<cv::Point2f> foundHull; // around the corners it found, in board lines
    std::vector<cv::Point2f> inFrame;   // the board's inner corners inside its frame
    cv::Point2d centre;                // the middle of what it saw, in board lines
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
};

// A slot's column and row in the layout: one row, or a 2 x 2 grid.
struct Place
{
    int column;
    int row;
};

Place placeOf(int slot, int layoutMode)
{
    return layoutMode != 0 ? Place{slot, 0} : Place{slot % 2, slot / 2};
}

// Corners this near the frame's edge sit on squares the edge cuts, or come
// and go with the least movement; the corners are chosen inside them.
double edgeMargin(QSize frame)
{
    return std::max(8.0, 0.05 * std::min(frame.width(), frame.height()));
}

std::optional<View> viewOf(const ChessboardGrid& grid, QSize frameSize, const LensModel& lens)
{
    std::vector<cv::Point2f> board;
    std::vector<cv::Point2d> shown;
    View view;
    view.firstColumn = view.firstRow = 1 << 20;
    view.lastColumn = view.lastRow = -1;
    const double margin = edgeMargin(frameSize);
    const cv::Rect2d inside(margin, margin, frameSize.width() - 2 * margin, frameSize.height() - 2 * margin);
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r) || !inside.contains(grid.at(c, r)))
                continue;
            board.emplace_back(float(c), float(r));
            shown.push_back(grid.at(c, r));
        }
    }
    if (board.size() < 4)
        return std::nullopt;
    std::vector<cv::Point2f> frame;
    for (const cv::Point2d& p : lens.undistort(shown))
        frame.emplace_back(p);
    // A corner half hidden (by dirt, a part, a passing object) is placed off
    // its line; the views are fitted on the corners that agree.
    std::vector<unsigned char> agree;
    view.boardToFrame = cv::findHomography(board, frame, cv::RANSAC, 1.0, agree);
    if (view.boardToFrame.empty())
        return std::nullopt;
    std::vector<cv::Point2f> keptBoard, keptFrame;
    for (std::size_t i = 0; i < agree.size(); ++i) {
        if (agree[i]) {
            keptBoard.push_back(board[i]);
            keptFrame.push_back(frame[i]);
        }
    }
    if (keptBoard.size() < 4)
        return std::nullopt;
    view.boardToFrame = cv::findHomography(keptBoard, keptFrame, 0);
    if (view.boardToFrame.empty())
        return std::nullopt;
    // What the camera sees of the board: inside its frame, and no more than
    // two squares beyond the corners it found, so that a passing object or a
    // few missed markers at the edge of what it found leave the choice alone.
    cv::convexHull(board, view.foundHull);
    const std::vector<cv::Point2d> frameCorners{{margin, margin},
                                                {frameSize.width() - margin, margin},
                                                {frameSize.width() - margin, frameSize.height() - margin},
                                                {margin, frameSize.height() - margin}};
    std::vector<cv::Point2d> onBoard;
    cv::perspectiveTransform(frameCorners, onBoard, view.boardToFrame.inv());
    std::vector<cv::Point2f> frameOnBoard(onBoard.begin(), onBoard.end());
    const float last = float(grid.columns() - 2), bottom = float(grid.rows() - 2);
    const std::vector<cv::Point2f> innerCorners{{1, 1}, {last, 1}, {last, bottom}, {1, bottom}};
    if (!cv::isContourConvex(frameOnBoard)
        || cv::intersectConvexConvex(frameOnBoard, innerCorners, view.inFrame, true) <= 0)
        return std::nullopt;
    float left = view.inFrame[0].x, right = left, top = view.inFrame[0].y, low = top;
    for (const cv::Point2f& p : view.inFrame) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        low = std::max(low, p.y);
    }
    float foundLeft = board[0].x, foundRight = foundLeft, foundTop = board[0].y, foundLow = foundTop;
    for (const cv::Point2f& p : board) {
        foundLeft = std::min(foundLeft, p.x);
        foundRight = std::max(foundRight, p.x);
        foundTop = std::min(foundTop, p.y);
        foundLow = std::max(foundLow, p.y);
    }
    view.firstColumn = int(std::ceil(std::max(left, foundLeft - 2) - 1e-3f));
    view.lastColumn = int(std::floor(std::min(right, foundRight + 2) + 1e-3f));
    view.firstRow = int(std::ceil(std::max(top, foundTop - 2) - 1e-3f));
    view.lastRow = int(std::floor(std::min(low, foundLow + 2) + 1e-3f));
    if (view.lastColumn <= view.firstColumn || view.lastRow <= view.firstRow)
        return std::nullopt;
    const cv::Scalar mean = cv::mean(board);
    view.centre = cv::Point2d(mean[0], mean[1]);
    return view;
}

cv::Point2d toFrame(const View& view, double column, double row)
{
    std::vector<cv::Point2d> in{{column, row}}, out;
    cv::perspectiveTransform(in, out, view.boardToFrame);
    return out[0];
}

// Whether the board's columns run to the right of the frame and its rows down.
bool upright(const View& view)
{
    const cv::Point2d o = toFrame(view, view.centre.x, view.centre.y);
    const cv::Point2d right = toFrame(view, view.centre.x + 1, view.centre.y) - o;
    const cv::Point2d down = toFrame(view, view.centre.x, view.centre.y + 1) - o;
    return right.x > std::abs(right.y) && down.y > std::abs(down.x);
}

bool sees(const View& view, int column, int row)
{
    const cv::Point2f point{float(column), float(row)};
    return cv::pointPolygonTest(view.inFrame, point, true) >= -1e-3
           && cv::pointPolygonTest(view.foundHull, point, true) >= -2.0;
}

// The hundredth of a pixel the mark file keeps, in the picture's pixels
// (pixel (i, j) covers [i, i + 1) x [j, j + 1)).
QPointF asShown(const cv::Point2d& framePoint)
{
    return QPointF(std::round((framePoint.x + 0.5) * 100) / 100, std::round((framePoint.y + 0.5) * 100) / 100);
}

QString slotList(const std::vector<int>& inOrder)
{
    QStringList names;
    for (const int slot : inOrder)
        names << QString::number(slot);
    return names.join(QStringLiteral(", "));
}

// Where the board says each camera is: empty when that matches the layout.
QString orderProblem(const std::array<std::optional<View>, 4>& views, int layoutMode, int count)
{
    std::vector<int> inOrder(count);
    for (int s = 0; s < count; ++s)
        inOrder[s] = s;
    if (layoutMode != 0) {
        std::vector<int> byBoard = inOrder;
        std::sort(byBoard.begin(), byBoard.end(),
                  [&](int a, int b) { return views[a]->centre.x < views[b]->centre.x; });
        if (byBoard == inOrder)
            return QString();
        return IdentityProposer::tr("The cameras are in the wrong slots: from left to right the board shows "
                                    "cameras %1.")
            .arg(slotList(byBoard));
    }
    QStringList wrong;
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            const Place pa = placeOf(a, 0), pb = placeOf(b, 0);
            const cv::Point2d d = views[b]->centre - views[a]->centre;
            if (pa.column < pb.column && d.x <= 0)
                wrong << IdentityProposer::tr("camera %1 sees the board left of camera %2").arg(b).arg(a);
            if (pa.row < pb.row && d.y <= 0)
                wrong << IdentityProposer::tr("camera %1 sees the board above camera %2").arg(b).arg(a);
        }
    }
    if (wrong.isEmpty())
        return QString();
    return IdentityProposer::tr("The cameras are in the wrong slots: %1.").arg(wrong.join(QStringLiteral("; ")));
}

// The board lines the layout's cut-outs meet on: lines[k] is where layout
// column (or row) k - 1 ends and k begins; the first and last are the outer edges.
struct Lines
{
    std::vector<int> columns;
    std::vector<int> rows;
};

// The lines along one direction from what each camera saw, or a problem.
QString chooseLines(const std::array<std::optional<View>, 4>& views, int layoutMode, int count, bool across,
                    std::vector<int>& lines)
{
    int places = 0;
    for (int s = 0; s < count; ++s) {
        const Place p = placeOf(s, layoutMode);
        places = std::max(places, (across ? p.column : p.row) + 1);
    }
    lines.assign(std::size_t(places) + 1, 0);
    for (int k = 0; k <= places; ++k) {
        int low = -(1 << 20), high = 1 << 20;
        std::vector<int> before, after;
        for (int s = 0; s < count; ++s) {
            const Place p = placeOf(s, layoutMode);
            const int at = across ? p.column : p.row;
            const View& v = *views[s];
            if (at == k - 1) {
                high = std::min(high, across ? v.lastColumn : v.lastRow);
                before.push_back(s);
            }
            if (at == k) {
                low = std::max(low, across ? v.firstColumn : v.firstRow);
                after.push_back(s);
            }
        }
        if (before.empty())
            lines[k] = low;
        else if (after.empty())
            lines[k] = high;
        else if (low > high)
            return IdentityProposer::tr("Cameras %1 and %2 see no board %3 in common: let neighbouring cameras "
                                        "overlap by a few squares.")
                .arg(slotList(before), slotList(after),
                     across ? IdentityProposer::tr("column") : IdentityProposer::tr("row"));
        else
            lines[k] = (low + high) / 2;
    }
    return QString();
}

// Moves the outer lines inward until every camera saw all four of its
// corners; false when a camera's rectangle vanishes or its inner corner is unseen.
bool fitInside(const std::array<std::optional<View>, 4>& views, int layoutMode, int count, Lines& lines, int& failing)
{
    const int lastColumn = int(lines.columns.size()) - 1, lastRow = int(lines.rows.size()) - 1;
    for (int round = 0; round < 400; ++round) {
        bool moved = false;
        for (int s = 0; s < count && !moved; ++s) {
            const Place p = placeOf(s, layoutMode);
            for (int k = 0; k < 4 && !moved; ++k) {
                const int ci = p.column + k % 2, ri = p.row + k / 2;
                if (sees(*views[s], lines.columns[ci], lines.rows[ri]))
                    continue;
                failing = s;
                if (ri == 0 || ri == lastRow)
                    lines.rows[ri] += ri == 0 ? 1 : -1;
                else if (ci == 0 || ci == lastColumn)
                    lines.columns[ci] += ci == 0 ? 1 : -1;
                else
                    return false;
                moved = true;
            }
        }
        if (!moved)
            return true;
        for (std::size_t k = 1; k < lines.columns.size(); ++k)
            if (lines.columns[k] <= lines.columns[k - 1])
                return false;
        for (std::size_t k = 1; k < lines.rows.size(); ++k)
            if (lines.rows[k] <= lines.rows[k - 1])
                return false;
    }
    return false;
}

} // namespace

IdentityProposal IdentityProposer::propose(const std::array<std::optional<ChessboardGrid>, 4>& grids,
                                           const std::array<QSize, 4>& frames, int layoutMode, int cameraCount,
                                           const std::array<LensModel, 4>& lenses)
{
    IdentityProposal result;
    const int count = std::clamp(cameraCount, 0, 4);
    std::array<std::optional<View>, 4> views;
    QStringList unseen, turned;
    for (int s = 0; s < count; ++s) {
        if (grids[s])
            views[s] = viewOf(*grids[s], frames[s], lenses[s]);
        if (!views[s])
            unseen << QString::number(s);
        else if (!upright(*views[s]))
            turned << QString::number(s);
    }
    if (!unseen.isEmpty()) {
        result.problem = tr("Camera %1 shows too little of the identity board.").arg(unseen.join(QStringLiteral(", ")));
        return result;
    }
    if (!turned.isEmpty()) {
        result.problem = tr("Camera %1 sees the identity board turned: its columns must run left to right and its "
                            "rows down in every camera.")
                             .arg(turned.join(QStringLiteral(", ")));
        return result;
    }
    result.problem = orderProblem(views, layoutMode, count);
    if (!result.problem.isEmpty())
        return result;
    Lines lines;
    result.problem = chooseLines(views, layoutMode, count, true, lines.columns);
    if (result.problem.isEmpty())
        result.problem = chooseLines(views, layoutMode, count, false, lines.rows);
    if (!result.problem.isEmpty())
        return result;
    int failing = 0;
    if (!fitInside(views, layoutMode, count, lines, failing)) {
        result.problem = tr("Camera %1 sees too little of the board its neighbours see: let neighbouring cameras "
                            "overlap by a few squares.")
                             .arg(failing);
        return result;
    }
    for (int s = 0; s < count; ++s) {
        const Place p = placeOf(s, layoutMode);
        ProposedCorners proposal;
        for (int k = 0; k < 4; ++k) {
            const int column = lines.columns[p.column + k % 2], row = lines.rows[p.row + k / 2];
            proposal.corners[k] = asShown(lenses[s].distort(toFrame(*views[s], column, row)));
        }
        proposal.xCount = lines.columns[p.column + 1] - lines.columns[p.column];
        proposal.yCount = lines.rows[p.row + 1] - lines.rows[p.row];
        proposal.onTargets = true;
        result.proposals[s] = proposal;
    }
    return result;
}
