#include "LensModel.h"

#include <opencv2/calib3d.hpp>

#include <algorithm>
#include <limits>

namespace {

bool finiteMatrix(const cv::Mat& m, int rows, int cols)
{
    if (m.rows != rows || m.cols != cols || m.channels() != 1)
        return false;
    cv::Mat wide;
    m.convertTo(wide, CV_64F);
    return cv::checkRange(wide);
}

// Frame points spread over the whole frame, its edges and corners included.
std::vector<cv::Point2d> framePoints(cv::Size frame)
{
    std::vector<cv::Point2d> points;
    constexpr int steps = 16;
    for (int j = 0; j <= steps; ++j)
        for (int i = 0; i <= steps; ++i)
            points.emplace_back((frame.width - 1) * double(i) / steps, (frame.height - 1) * double(j) / steps);
    return points;
}

} // namespace

bool LensModel::set(const cv::Mat& cameraMatrix, const cv::Mat& distortion)
{
    if (!finiteMatrix(cameraMatrix, 3, 3) || distortion.total() != 5 || !finiteMatrix(distortion.reshape(1, 1), 1, 5))
        return false;
    cv::Mat k, d;
    cameraMatrix.convertTo(k, CV_64F);
    distortion.reshape(1, 1).convertTo(d, CV_64F);
    if (!(k.at<double>(0, 0) > 0) || !(k.at<double>(1, 1) > 0) || k.at<double>(1, 0) != 0 || k.at<double>(2, 0) != 0
        || k.at<double>(2, 1) != 0 || k.at<double>(2, 2) != 1)
        return false;
    matrix = k;
    coefficients = d;
    return true;
}

LensModel LensModel::radial(cv::Point2d centre, double focal, double k1, double k2)
{
    LensModel lens;
    lens.set((cv::Mat_<double>(3, 3) << focal, 0, centre.x, 0, focal, centre.y, 0, 0, 1),
             (cv::Mat_<double>(1, 5) << k1, k2, 0, 0, 0));
    return lens;
}

cv::Point2d LensModel::distort(const cv::Point2d& ideal) const
{
    if (isIdeal())
        return ideal;
    return LensMapping(*this).apply(ideal.x, ideal.y);
}

std::vector<cv::Point2d> LensModel::undistort(const std::vector<cv::Point2d>& shown) const
{
    if (isIdeal() || shown.empty())
        return shown;
    std::vector<cv::Point2d> ideal;
    cv::undistortPoints(shown, ideal, matrix, coefficients, cv::noArray(), matrix,
                        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 100, 1e-12));
    return ideal;
}

cv::Point2d LensModel::undistort(const cv::Point2d& shown) const
{
    return undistort(std::vector<cv::Point2d>{shown})[0];
}

double LensModel::largestDisplacement(cv::Size frame) const
{
    if (isIdeal())
        return 0;
    const std::vector<cv::Point2d> shown = framePoints(frame);
    const std::vector<cv::Point2d> ideal = undistort(shown);
    double largest = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        largest = std::max(largest, cv::norm(shown[i] - ideal[i]));
    return largest;
}

double LensModel::cornerPercent(cv::Size frame) const
{
    if (isIdeal())
        return 0;
    const cv::Point2d centre((frame.width - 1) / 2.0, (frame.height - 1) / 2.0);
    const std::vector<cv::Point2d> corners{{0, 0}, {frame.width - 1.0, 0}, {0, frame.height - 1.0},
                                           {frame.width - 1.0, frame.height - 1.0}};
    const std::vector<cv::Point2d> ideal = undistort(corners);
    double sum = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        sum += cv::norm(corners[i] - ideal[i]) / std::max(1.0, cv::norm(corners[i] - centre));
    return 100 * sum / corners.size();
}

LensMapping::LensMapping(const LensModel& lens)
    : turningRadius2(std::numeric_limits<double>::infinity())
{
    if (lens.isIdeal())
        return;
    const cv::Mat& k = lens.cameraMatrix();
    const cv::Mat& d = lens.distortion();
    fx = k.at<double>(0, 0);
    skew = k.at<double>(0, 1);
    cx = k.at<double>(0, 2);
    fy = k.at<double>(1, 1);
    cy = k.at<double>(1, 2);
    k1 = d.at<double>(0);
    k2 = d.at<double>(1);
    p1 = d.at<double>(2);
    p2 = d.at<double>(3);
    k3 = d.at<double>(4);
    inverseFx = 1 / fx;
    inverseFy = 1 / fy;
    // The radius r where r (1 + k1 r^2 + k2 r^4 + k3 r^6) stops growing,
    // kept a little short of it.
    double below = 1e-4;
    for (double t = below; t < 1e4; t *= 1.005) {
        const double slope = 1 + t * (3 * k1 + t * (5 * k2 + t * 7 * k3));
        if (slope <= 0.05) {
            turningRadius2 = below;
            break;
        }
        below = t;
    }
}
