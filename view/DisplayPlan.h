#pragma once

#include "RemapRuns.h"
#include "SourceTable.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// What the view shows of one slot's picture (the rectified cut-out, or the
// whole frame when there is no calibration): which part, and how many view
// pixels it has per picture pixel.
struct DisplayRequest
{
    QRect region;     // in picture pixels; clipped to the picture
    double scale = 1; // at 1 or more the part is produced at full resolution
};

// Turns one slot's frames into the image its picture paints: only the part
// the view shows, with no more pixels than the view has for it, as opaque
// screen pixels. Built once per view change and immutable after, so a
// capture thread renders with one plan while the next is being built.
//
// Below full resolution every output pixel takes the picture pixel nearest
// to its centre (nearest-neighbour decimation).
class DisplayPlan
{
public:
    // Frames of `frame` size shown as they are.
    static std::shared_ptr<const DisplayPlan> direct(QSize frame, const DisplayRequest& request);
    // Frames rectified with the tables (CV_32FC1, the frame's size) and cut
    // to `crop`, as cv::remap with nearest neighbour and a replicated border.
    // A plan that cannot have the memory it needs shows nothing.
    static std::shared_ptr<const DisplayPlan> rectifying(const cv::Mat& mapX, const cv::Mat& mapY, QRect crop,
                                                         const DisplayRequest& request);
    // The same from the source pixels those tables pick.
    static std::shared_ptr<const DisplayPlan> rectifying(const SourceTable& sources, QRect crop,
                                                         const DisplayRequest& request);

    QSize frameSize() const { return frame; }
    QSize pictureSize() const { return picture; }
    // Where the output goes, in picture pixels; empty when nothing is shown.
    QRect region() const { return area; }
    QSize outputSize() const { return output; }

    // `frame` (Grayscale8 or RGB888, of frameSize()) into `out`, made an
    // RGB32 image of outputSize() when it is not one. False, leaving `out`
    // alone, when the frame does not fit or nothing is shown.
    bool render(const QImage& frame, QImage& out) const;
    // Whether render() makes something of `frame`.
    bool canRender(const QImage& frame) const;
    // Output rows `firstRow` to `firstRow + rowCount` only (clipped to the
    // output), into `out` made an RGB32 image of that many rows: each row as
    // render() makes it, so a picture can be made a band at a time.
    bool renderRows(const QImage& frame, int firstRow, int rowCount, QImage& out) const;

private:
    struct SourcePixel
    {
        std::uint16_t x;
        std::uint16_t y;
    };

    DisplayPlan() = default;
    // What of a picture of `pictureSize` the plan shows, and at what size.
    void aim(const DisplayRequest& request, QSize pictureSize);
    void sampleDirect();
    void sampleRectified(const SourceTable& sources, QRect crop);
    int pictureColumn(int u) const;
    int pictureRow(int v) const;
    bool fullResolution() const { return output == area.size(); }
    void renderDirect(const uchar* base, int step, int channels, int first, QImage& out) const;
    void renderSampled(const uchar* base, int step, int channels, int first, QImage& out) const;

    QSize frame;
    QSize picture;
    QRect area;
    QSize output;
    bool rectifying_ = false;
    // Direct: the frame column of each output column and row of each output row.
    std::vector<std::uint16_t> columns;
    std::vector<std::uint16_t> rows;
    // Rectified below full resolution: the frame pixel of every output pixel.
    std::vector<SourcePixel> pixels;
    // Rectified at full resolution.
    RemapRuns runs;
};
