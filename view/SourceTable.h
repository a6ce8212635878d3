#pragma once

#include "RemapRuns.h"

#include <opencv2/core.hpp>

#include <cstddef>

// The source pixel that every entry of a pair of remap tables picks (as
// RemapRuns::nearestSources gives them, CV_16UC2), kept for as long as the
// calibration holds. A mild perspective picks long stretches of consecutive
// pixels, so the table is kept as those runs: a tenth of the plain table's
// memory. A table too scattered for runs to pay is kept plain. Immutable,
// so any thread may read it.
class SourceTable
{
public:
    SourceTable() = default;
    // Empty unless `sources` is CV_16UC2.
    explicit SourceTable(const cv::Mat& sources);

    bool isEmpty() const { return extent.empty(); }
    cv::Size size() const { return extent; }
    // The memory the table holds.
    std::size_t bytes() const;

    // The sources of row `y` (0 <= y < size().height), size().width entries, into `to`.
    void row(int y, cv::Vec2w* to) const;
    // The source of entry (x, y), which must lie inside the table.
    cv::Vec2w at(int x, int y) const;
    // The sources of `part` (inside the table) as CV_16UC2.
    cv::Mat region(cv::Rect part) const;

private:
    RemapRuns runs;
    cv::Mat plain;
    cv::Size extent;
};
