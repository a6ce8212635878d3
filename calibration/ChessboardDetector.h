#pragma once

#include "ChessboardGrid.h"

#include <opencv2/core.hpp>

#include <optional>

// Finds the chessboard in one grey frame: every inner corner it can follow
// from the middle of the frame outward, placed to a fraction of a pixel, and
// the target rings around some of them. Only crossings of the board's
// printed squares count, none where its outer squares meet the margin or
// what lies beyond. The board may reach beyond the frame and be partly
// hidden; what is found must span at least `minimum` inner corners across
// and down (in either orientation), or nothing is.
//
// Lens distortion is left in: each corner is where the picture shows it.
// A four-corner perspective maps four of them exactly and cannot straighten
// a line the lens bent, so between and beyond those four a distorted
// camera's picture stays bent, and a seam measured on these corners shows
// what the distortion leaves at the seam, not only how well the four were
// placed.
class ChessboardDetector
{
public:
    static std::optional<ChessboardGrid> detect(const cv::Mat& grey, cv::Size minimum);
};
