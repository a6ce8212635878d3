#pragma once

#include "LensModel.h"

#include <opencv2/core.hpp>

#include <vector>

// The remap tables of a rectifying perspective matrix: for every pixel (x, y)
// of the rectified picture, map1 holds the x and map2 the y of the camera-frame
// point it comes from (both CV_32FC1, `size.height` rows by `size.width`
// columns). They are built backwards, through the inverse matrix, so that a
// remap fills each rectified pixel with one lookup.
//
// With a lens, the matrix maps ideal points (the lens's bending removed) and
// each table entry is the frame pixel the lens shows that ideal point at: the
// bending is undone by the same single lookup.
//
// False, leaving the tables alone, when `matrix` is not a finite 3 x 3 matrix
// or cannot be inverted, when FrameBounds refuses `size`, or when there is
// not enough memory for the tables.
bool buildMaps(const cv::Mat& matrix, cv::Size size, cv::Mat& map1, cv::Mat& map2,
               const LensModel& lens = LensModel());

// The same tables computed the plain way (inverse, perspectiveTransform over
// a coordinate grid, split, convertMaps). Much slower; kept as the yardstick
// that buildMaps is measured and checked against.
bool buildMapsReference(const cv::Mat& matrix, cv::Size size, cv::Mat& map1, cv::Mat& map2);

// One camera's share of a batch of tables.
struct MapJob
{
    enum class Failure { None, Matrix, Size, Memory };

    cv::Mat matrix;
    LensModel lens;
    cv::Size size;
    cv::Mat map1;
    cv::Mat map2;
    bool built = false;
    // Why the tables were not built: the matrix, a size FrameBounds refuses,
    // or memory that could not be had (the tables are then released).
    Failure failure = Failure::None;
};

// Builds the tables of all jobs at once, spread over the machine's cores, so
// that several cameras take about as long as one.
void buildMapsTogether(std::vector<MapJob>& jobs);
