#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// Nearest-neighbour remapping with a replicated border, derived once from a
// pair of CV_32FC1 tables (x and y of the source pixel for every destination
// pixel), or from the source pixels they pick (nearestSources), and limited
// to one destination rectangle. Gives exactly the pixels of
// cv::remap(INTER_NEAREST, BORDER_REPLICATE) with those tables.
//
// A mild perspective maps most of a destination row onto stretches of
// consecutive source pixels, so the table is stored as runs copied whole
// rather than as one lookup per pixel.
class RemapRuns
{
public:
    RemapRuns() = default;
    // `region` is clipped to the tables; `sourceSize` is the size of the
    // frames the tables will be applied to.
    RemapRuns(const cv::Mat& mapX, const cv::Mat& mapY, cv::Size sourceSize, cv::Rect region);
    // From nearestSources of the tables for frames of `sourceSize`.
    RemapRuns(const cv::Mat& sources, cv::Size sourceSize, cv::Rect region);

    bool isEmpty() const { return rowStarts.size() < 2; }
    cv::Rect region() const { return area; }
    cv::Size sourceSize() const { return source; }
    std::size_t runCount() const { return runs.size(); }
    // The memory the runs hold.
    std::size_t bytes() const { return runs.capacity() * sizeof(Run) + rowStarts.capacity() * sizeof(std::size_t); }
    // The source pixel of every entry of region row `r`, region().width of them, into `to`.
    void sourcesOfRow(int r, cv::Vec2w* to) const;

    // The region's pixels from `src` (grey or R, G, B bytes, of
    // `sourceSize()`, any row padding) written as opaque 32-bit screen
    // pixels (0xffRRGGBB) into `dst`, region-sized rows of `dstStride`
    // bytes, on the calling thread. False when `src` does not fit the tables.
    bool applyToScreen(const cv::Mat& src, uchar* dst, std::size_t dstStride) const
    {
        return applyToScreen(src, dst, dstStride, 0, area.height);
    }
    // Only region rows `firstRow` to `firstRow + rowCount` (clipped to the
    // region), the first of them at `dst`.
    bool applyToScreen(const cv::Mat& src, uchar* dst, std::size_t dstStride, int firstRow, int rowCount) const;

    // The source index cv::remap takes for a table value (before the border).
    static int nearestIndex(float value, int extent);
    // The source pixel (x, y) cv::remap takes, border included, for every
    // entry of the tables, as CV_16UC2: half the tables' memory, and all that
    // nearest-neighbour remapping needs of them. Empty for tables that are
    // not a pair of CV_32FC1 of one size.
    static cv::Mat nearestSources(const cv::Mat& mapX, const cv::Mat& mapY, cv::Size sourceSize);

private:
    // length > 0: `length` consecutive source pixels; length < 0: one source
    // pixel repeated -length times (where the border is replicated). The
    // runs of a row tile it from left to right, so where each one lands in
    // the row follows from the lengths before it. Source indices fit a short:
    // cv::remap saturates them to one.
    struct Run
    {
        std::uint16_t srcX;
        std::uint16_t srcY;
        std::int32_t length;
    };

    void buildRow(const cv::Vec2w* sources, int width);
    void remapRow(const cv::Mat& src, int row, uchar* rowOut) const;
    bool fits(const cv::Mat& src) const;

    std::vector<Run> runs;
    std::vector<std::size_t> rowStarts;
    cv::Rect area;
    cv::Size source;
};
