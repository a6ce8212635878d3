// The lens a simulated camera looks through: OpenCV's radial model with the
// camera matrix fixed by the frame's size (fx = fy = frame width, principal
// point at the frame's centre) and distortion (k1, k2, 0, 0, 0). A frame
// point shows what an ideal lens would show where the model undistorts it to.
// Positions here are frame coordinates where pixel (i, j) covers
// [i, i + 1) x [j, j + 1); OpenCV puts pixel centres on whole numbers, half a
// pixel less.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace korvid2 {

struct SimLens
{
    double k1 = 0;
    double k2 = 0;

    bool ideal() const { return k1 == 0 && k2 == 0; }
    bool operator==(const SimLens& other) const { return k1 == other.k1 && k2 == other.k2; }

    // "<k1>[,<k2>]"; false, leaving `lens` alone, for any other text or a
    // lens that folds the picture over within a frame (see `usable`).
    static bool parse(const char* text, SimLens& lens);
    // Whether distortion keeps growing with the distance from the centre up
    // to the frame's corners, so that every frame point has one undistorted position.
    bool usable() const;

    // At a frame of the given size, in OpenCV's pixel convention.
    std::array<double, 9> cameraMatrix(int width, int height) const;
    std::array<double, 5> coefficients() const { return {k1, k2, 0, 0, 0}; }

    // The point of the ideal picture that frame point (x, y) shows.
    void undistort(double& x, double& y, int width, int height) const;
    // Where the frame shows point (x, y) of the ideal picture.
    void distort(double& x, double& y, int width, int height) const;

    // The undistortion of every point of a frame at once, as a picture
    // renders it: the radial scale tabulated over the squared distance from
    // the centre and interpolated, far quicker than solving for each point
    // and within a millionth of a pixel of it.
    class Table
    {
    public:
        Table(const SimLens& lens, int width, int height);

        void undistort(double& x, double& y) const
        {
            const double nx = (x - cx) * inverseFocal, ny = (y - cy) * inverseFocal;
            const double at = (nx * nx + ny * ny) * inverseStep;
            const std::size_t below = std::min(std::size_t(at), scales.size() - 2);
            const double part = at - double(below);
            const double scale = scales[below] + part * (scales[below + 1] - scales[below]);
            x = cx + (x - cx) * scale;
            y = cy + (y - cy) * scale;
        }

    private:
        double cx, cy, inverseFocal, inverseStep;
        std::vector<double> scales; // undistorted over distorted radius, at squared radii step apart
    };

    // Every simulated camera's lens from now on; at first from
    // KORVID2_SIMULATED_LENS, else ideal. An unusable lens is ignored.
    static bool setCurrent(const SimLens& lens);
    static SimLens current();
};

} // namespace korvid2
