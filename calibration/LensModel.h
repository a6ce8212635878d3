#pragma once

#include <opencv2/core.hpp>

#include <cmath>
#include <vector>

// How a camera's lens bends the picture, in OpenCV's model: a 3 x 3 camera
// matrix (focal lengths, skew, principal point, in frame pixels) and the
// coefficients k1 k2 p1 p2 k3. An ideal lens bends nothing and carries no
// matrices. Points are frame pixels, pixel (i, j) centred on (i, j); the
// "ideal" point is where a lens without distortion would have shown it.
class LensModel
{
public:
    LensModel() = default;
    // False (and the lens stays ideal) unless the camera matrix is a finite
    // 3 x 3 with positive focal lengths and the coefficients five finite numbers.
    bool set(const cv::Mat& cameraMatrix, const cv::Mat& distortion);
    // Radial terms only, about `centre`, with `focal` pixels as the unit radius.
    static LensModel radial(cv::Point2d centre, double focal, double k1, double k2);

    bool isIdeal() const { return matrix.empty(); }
    // 3 x 3 CV_64F and 1 x 5 CV_64F; empty for an ideal lens.
    const cv::Mat& cameraMatrix() const { return matrix; }
    const cv::Mat& distortion() const { return coefficients; }

    // Where the frame shows an ideal point.
    cv::Point2d distort(const cv::Point2d& ideal) const;
    // Where the ideal points lie of points the frame shows.
    std::vector<cv::Point2d> undistort(const std::vector<cv::Point2d>& shown) const;
    cv::Point2d undistort(const cv::Point2d& shown) const;

    // The largest distance, over the frame, between a pixel and its ideal point.
    double largestDisplacement(cv::Size frame) const;
    // That distance at the frame's corners as a share of their distance from
    // the frame's centre, in per cent.
    double cornerPercent(cv::Size frame) const;

private:
    cv::Mat matrix;
    cv::Mat coefficients;
};

// The lens's forward mapping, unpacked for evaluation at every pixel of a
// table. Far from the centre the polynomial of a bending lens turns back on
// itself and would fold distant points into the frame; beyond the radius where
// it stops growing, points move on outward along their ray instead.
class LensMapping
{
public:
    explicit LensMapping(const LensModel& lens);

    cv::Point2d apply(double x, double y) const
    {
        double ny = (y - cy) * inverseFy;
        double nx = (x - cx - skew * ny) * inverseFx;
        const double r2 = nx * nx + ny * ny;
        double stretch = 1;
        if (r2 > turningRadius2) {
            stretch = std::sqrt(r2 / turningRadius2);
            nx /= stretch;
            ny /= stretch;
        }
        const double q2 = nx * nx + ny * ny;
        const double radial = 1 + q2 * (k1 + q2 * (k2 + q2 * k3));
        const double dx = (nx * radial + 2 * p1 * nx * ny + p2 * (q2 + 2 * nx * nx)) * stretch;
        const double dy = (ny * radial + p1 * (q2 + 2 * ny * ny) + 2 * p2 * nx * ny) * stretch;
        return cv::Point2d(fx * dx + skew * dy + cx, fy * dy + cy);
    }

private:
    double fx = 1, fy = 1, skew = 0, cx = 0, cy = 0;
    double inverseFx = 1, inverseFy = 1;
    double k1 = 0, k2 = 0, p1 = 0, p2 = 0, k3 = 0;
    double turningRadius2 = 0;
};
