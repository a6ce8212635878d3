#include "SourceTable.h"

#include <algorithm>
#include <vector>

SourceTable::SourceTable(const cv::Mat& sources)
{
    if (sources.type() != CV_16UC2 || sources.empty())
        return;
    extent = sources.size();
    // The sources are already inside frames of the table's size.
    RemapRuns asRuns(sources, extent, cv::Rect(0, 0, extent.width, extent.height));
    if (!asRuns.isEmpty() && asRuns.bytes() < sources.total() * sources.elemSize())
        runs = std::move(asRuns);
    else
        plain = sources.clone();
}

std::size_t SourceTable::bytes() const { return runs.isEmpty() ? plain.total() * plain.elemSize() : runs.bytes(); }

void SourceTable::row(int y, cv::Vec2w* to) const
{
    if (runs.isEmpty())
        std::copy_n(plain.ptr<cv::Vec2w>(y), extent.width, to);
    else
        runs.sourcesOfRow(y, to);
}

cv::Vec2w SourceTable::at(int x, int y) const
{
    if (runs.isEmpty())
        return plain.at<cv::Vec2w>(y, x);
    std::vector<cv::Vec2w> line(std::size_t(extent.width));
    runs.sourcesOfRow(y, line.data());
    return line[std::size_t(x)];
}

cv::Mat SourceTable::region(cv::Rect part) const
{
    if (runs.isEmpty())
        return plain(part).clone();
    cv::Mat out(part.size(), CV_16UC2);
    std::vector<cv::Vec2w> line(std::size_t(extent.width));
    for (int r = 0; r < part.height; ++r) {
        runs.sourcesOfRow(part.y + r, line.data());
        std::copy_n(line.data() + part.x, part.width, out.ptr<cv::Vec2w>(r));
    }
    return out;
}
