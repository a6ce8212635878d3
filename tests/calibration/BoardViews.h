#pragma once

#include <opencv2/imgproc.hpp>

#include <QSize>

#include <cmath>
#include <vector>

// Board lines to frame pixels (pixel (i, j) centred on (i, j)) of a camera
// looking at board point `centre` at `scale` pixels to a square, turned by
// `degrees`, with a slight keystone, in a frame of size `frame`.
inline cv::Mat boardView(QSize frame, cv::Point2d centre, double scale, double degrees, double keystone)
{
    const double a = degrees * CV_PI / 180;
    std::vector<cv::Point2f> board, shown;
    const cv::Point2d middle(frame.width() / 2.0, frame.height() / 2.0);
    const double dx[4] = {-4, 4, -4, 4}, dy[4] = {-2, -2, 2, 2};
    for (int k = 0; k < 4; ++k) {
        board.emplace_back(float(centre.x + dx[k]), float(centre.y + dy[k]));
        const double sx = dx[k] * scale * (1 + keystone * dy[k] / 2), sy = dy[k] * scale;
        shown.emplace_back(float(middle.x + sx * std::cos(a) - sy * std::sin(a)),
                           float(middle.y + sx * std::sin(a) + sy * std::cos(a)));
    }
    return cv::getPerspectiveTransform(board, shown);
}
