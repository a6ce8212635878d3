// Where a simulated camera looks at the shared chessboard: a projective map
// from the board's plane (in cells, intersection (column, row) at (column, row))
// to the camera's frame pixels, where pixel (i, j) covers [i, i + 1) x [j, j + 1).
#pragma once

#include "korvid2_test.h"

namespace korvid2 {

// A 3 x 3 projective map, row-major.
struct Homography
{
    double m[9];

    // False when the point lies on the map's line at infinity.
    bool apply(double u, double v, double& x, double& y) const;
    Homography inverse() const;
    // The map followed by a scaling of its result.
    Homography scaled(double sx, double sy) const;

    // The map taking each of the four `from` points onto its `to` point.
    static Homography fromCorners(const double (&from)[4][2], const double (&to)[4][2]);
};

class SimGeometry
{
public:
    // The resolution at which the views are laid out; the others are scaled copies.
    static constexpr int designWidth = 2560;
    static constexpr int designHeight = 1440;

    SimGeometry(int camera, korvid2test::SimulatedLayout layout);

    // Board plane to frame pixels of a frame of the given size (unmirrored).
    Homography boardToFrame(int width, int height) const;

    // The corners a correct calibration marks, in frame pixels of the given size.
    korvid2test::CalibrationRegion region(int width, int height) const;

    bool project(double column, double row, int width, int height, double& x, double& y) const;

    // The grid intersection at the region's corner k (top-left, top-right, bottom-left, bottom-right).
    int cornerColumn(int k) const;
    int cornerRow(int k) const;

private:
    Homography designMap;
    int firstColumn;
    int firstRow;
    int columns;
    int rows;
    double corners[4][2];
};

} // namespace korvid2
