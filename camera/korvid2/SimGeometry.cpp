#include "korvid2/SimGeometry.h"

#include <cmath>
#include <utility>

namespace korvid2 {

bool Homography::apply(double u, double v, double& x, double& y) const
{
    const double w = m[6] * u + m[7] * v + m[8];
    if (std::abs(w) < 1e-12)
        return false;
    x = (m[0] * u + m[1] * v + m[2]) / w;
    y = (m[3] * u + m[4] * v + m[5]) / w;
    return true;
}

Homography Homography::inverse() const
{
    const double* a = m;
    Homography r;
    r.m[0] = a[4] * a[8] - a[5] * a[7];
    r.m[1] = a[2] * a[7] - a[1] * a[8];
    r.m[2] = a[1] * a[5] - a[2] * a[4];
    r.m[3] = a[5] * a[6] - a[3] * a[8];
    r.m[4] = a[0] * a[8] - a[2] * a[6];
    r.m[5] = a[2] * a[3] - a[0] * a[5];
    r.m[6] = a[3] * a[7] - a[4] * a[6];
    r.m[7] = a[1] * a[6] - a[0] * a[7];
    r.m[8] = a[0] * a[4] - a[1] * a[3];
    // The adjugate is the inverse up to a scale, which a projective map ignores;
    // normalising keeps the numbers near 1.
    const double scale = r.m[8] != 0 ? r.m[8] : 1;
    for (double& value : r.m)
        value /= scale;
    return r;
}

Homography Homography::scaled(double sx, double sy) const
{
    Homography r = *this;
    for (int k = 0; k < 3; ++k) {
        r.m[k] *= sx;
        r.m[3 + k] *= sy;
    }
    return r;
}

Homography Homography::fromCorners(const double (&from)[4][2], const double (&to)[4][2])
{
    // Eight equations in the eight unknowns h0..h7 (h8 = 1), solved by
    // Gaussian elimination with partial pivoting.
    double a[8][9] = {};
    for (int k = 0; k < 4; ++k) {
        const double u = from[k][0], v = from[k][1], x = to[k][0], y = to[k][1];
        double* rx = a[2 * k];
        double* ry = a[2 * k + 1];
        rx[0] = u; rx[1] = v; rx[2] = 1; rx[6] = -u * x; rx[7] = -v * x; rx[8] = x;
        ry[3] = u; ry[4] = v; ry[5] = 1; ry[6] = -u * y; ry[7] = -v * y; ry[8] = y;
    }
    for (int col = 0; col < 8; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 8; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        std::swap(a[col], a[pivot]);
        for (int row = 0; row < 8; ++row) {
            if (row == col || a[row][col] == 0)
                continue;
            const double factor = a[row][col] / a[col][col];
            for (int k = col; k < 9; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    Homography h;
    for (int k = 0; k < 8; ++k)
        h.m[k] = a[k][8] / a[k][k];
    h.m[8] = 1;
    return h;
}

namespace {

// One camera's view: the board region its calibration marks (first column and
// row, cells across and down) and where that region's corners lie in a frame
// of the design size, each a multiple of 4 so that they stay whole pixels at
// every listed resolution. Camera 0's top edge spans 1200 px (240 per cell)
// and its height from top-left to bottom-right 496 px (248 per cell), so the
// stitched picture's cell size is whole as well. The slight differences
// between opposite edges are each view's perspective tilt.
struct View
{
    int column, row, columns, rows;
    double corners[4][2];
};

// Side by side: each region starts at the grid line where the previous one
// ends and all share rows 0 to 2, for the counts 5, 3, 5 (and 5 for a fourth).
// Each frame shows about 2.5 columns beyond its region on either side.
const View rowViews[4] = {
    {0, 0, 5, 2, {{640, 420}, {1840, 436}, {632, 916}, {1848, 916}}},
    {5, 0, 3, 2, {{760, 452}, {1480, 444}, {764, 944}, {1476, 948}}},
    {8, 0, 5, 2, {{560, 400}, {1772, 408}, {552, 896}, {1784, 892}}},
    {13, 0, 5, 2, {{600, 436}, {1796, 428}, {608, 924}, {1792, 932}}},
};

// 2 x 2: the four regions meet at intersection (5, 2), which is camera 0's
// bottom-right, camera 1's bottom-left, camera 2's top-right and camera 3's
// top-left corner; each camera sees about two cells past it.
const View gridViews[4] = {
    {0, 0, 5, 2, {{700, 504}, {1900, 516}, {692, 996}, {1900, 1000}}},
    {5, 0, 3, 2, {{636, 512}, {1352, 504}, {640, 1004}, {1360, 1000}}},
    {0, 2, 5, 2, {{704, 444}, {1896, 436}, {712, 940}, {1892, 928}}},
    {5, 2, 5, 2, {{640, 440}, {1840, 452}, {632, 936}, {1848, 944}}},
};

} // namespace

SimGeometry::SimGeometry(int camera, korvid2test::SimulatedLayout layout)
{
    const int which = camera < 0 ? 0 : camera > 3 ? 3 : camera;
    const View& view = (layout == korvid2test::SimulatedLayout::Grid ? gridViews : rowViews)[which];
    firstColumn = view.column;
    firstRow = view.row;
    columns = view.columns;
    rows = view.rows;
    double board[4][2];
    for (int k = 0; k < 4; ++k) {
        board[k][0] = cornerColumn(k);
        board[k][1] = cornerRow(k);
        corners[k][0] = view.corners[k][0];
        corners[k][1] = view.corners[k][1];
    }
    designMap = Homography::fromCorners(board, corners);
}

Homography SimGeometry::boardToFrame(int width, int height) const
{
    return designMap.scaled(double(width) / designWidth, double(height) / designHeight);
}

korvid2test::CalibrationRegion SimGeometry::region(int width, int height) const
{
    korvid2test::CalibrationRegion result{};
    const double sx = double(width) / designWidth, sy = double(height) / designHeight;
    for (int k = 0; k < 4; ++k) {
        result.x[k] = corners[k][0] * sx;
        result.y[k] = corners[k][1] * sy;
    }
    result.xCount = columns;
    result.yCount = rows;
    return result;
}

bool SimGeometry::project(double column, double row, int width, int height, double& x, double& y) const
{
    return boardToFrame(width, height).apply(column, row, x, y);
}

int SimGeometry::cornerColumn(int k) const { return firstColumn + (k % 2 ? columns : 0); }

int SimGeometry::cornerRow(int k) const { return firstRow + (k >= 2 ? rows : 0); }

} // namespace korvid2
