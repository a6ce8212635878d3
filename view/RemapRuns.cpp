#include "RemapRuns.h"

#include "ScreenPixels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t chunk = 32;

// Runs are short (tens of bytes). Copying whole 32-byte chunks, rounding the
// run up, avoids the generic memcpy's size dispatch; the bytes written past
// the run's end are overwritten by the runs after it in the same row.
inline void copyChunks(uchar* to, const uchar* from, std::size_t rounded)
{
    for (std::size_t done = 0; done < rounded; done += chunk)
        std::memcpy(to + done, from + done, chunk);
}

} // namespace

int RemapRuns::nearestIndex(float value, int extent)
{
    // cv::remap rounds half to even and saturates to short; values it cannot
    // convert at all (NaN, beyond the int range) come out as the lowest short.
    const double rounded = std::nearbyint(static_cast<double>(value));
    int index = SHRT_MIN;
    if (rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX))
        index = static_cast<int>(std::clamp(rounded, static_cast<double>(SHRT_MIN), static_cast<double>(SHRT_MAX)));
    return std::clamp(index, 0, extent - 1);
}

cv::Mat RemapRuns::nearestSources(const cv::Mat& mapX, const cv::Mat& mapY, cv::Size sourceSize)
{
    if (mapX.type() != CV_32FC1 || mapY.type() != CV_32FC1 || mapX.size() != mapY.size() || sourceSize.width <= 0
        || sourceSize.height <= 0)
        return cv::Mat();
    cv::Mat sources(mapX.size(), CV_16UC2);
    for (int y = 0; y < mapX.rows; ++y) {
        const float* xs = mapX.ptr<float>(y);
        const float* ys = mapY.ptr<float>(y);
        auto* to = sources.ptr<cv::Vec2w>(y);
        for (int x = 0; x < mapX.cols; ++x)
            to[x] = cv::Vec2w(static_cast<std::uint16_t>(nearestIndex(xs[x], sourceSize.width)),
                              static_cast<std::uint16_t>(nearestIndex(ys[x], sourceSize.height)));
    }
    return sources;
}

RemapRuns::RemapRuns(const cv::Mat& mapX, const cv::Mat& mapY, cv::Size sourceSize, cv::Rect wanted)
{
    if (mapX.type() != CV_32FC1 || mapY.type() != CV_32FC1 || mapX.size() != mapY.size())
        return;
    const cv::Rect part = wanted & cv::Rect(0, 0, mapX.cols, mapX.rows);
    if (part.empty())
        return;
    *this = RemapRuns(nearestSources(mapX(part), mapY(part), sourceSize), sourceSize,
                      cv::Rect(0, 0, part.width, part.height));
    if (!isEmpty())
        area = part;
}

RemapRuns::RemapRuns(const cv::Mat& sources, cv::Size sourceSize, cv::Rect wanted)
{
    if (sources.type() != CV_16UC2 || sourceSize.width <= 0 || sourceSize.height <= 0)
        return;
    area = wanted & cv::Rect(0, 0, sources.cols, sources.rows);
    if (area.empty()) {
        area = cv::Rect();
        return;
    }
    source = sourceSize;
    rowStarts.reserve(area.height + 1);
    rowStarts.push_back(0);
    for (int r = 0; r < area.height; ++r) {
        buildRow(sources.ptr<cv::Vec2w>(area.y + r) + area.x, area.width);
        rowStarts.push_back(runs.size());
    }
    runs.shrink_to_fit();
}

void RemapRuns::buildRow(const cv::Vec2w* sources, int width)
{
    // Sources made for larger frames must still not read outside these.
    auto startRun = [&](int x) {
        return Run{static_cast<std::uint16_t>(std::min<int>(sources[x][0], source.width - 1)),
                   static_cast<std::uint16_t>(std::min<int>(sources[x][1], source.height - 1)), 1};
    };
    Run current = startRun(0);
    for (int x = 1; x < width; ++x) {
        const Run next = startRun(x);
        if (next.srcY == current.srcY) {
            if (current.length > 0 && next.srcX == current.srcX + current.length) {
                ++current.length;
                continue;
            }
            if (next.srcX == current.srcX && current.length <= 1) {
                current.length = current.length == 1 ? -2 : current.length - 1;
                continue;
            }
        }
        runs.push_back(current);
        current = next;
    }
    runs.push_back(current);
}

void RemapRuns::sourcesOfRow(int r, cv::Vec2w* to) const
{
    const Run* run = runs.data() + rowStarts[std::size_t(r)];
    const Run* end = runs.data() + rowStarts[std::size_t(r) + 1];
    for (; run != end; ++run) {
        if (run->length > 0) {
            for (int i = 0; i < run->length; ++i)
                *to++ = cv::Vec2w(std::uint16_t(run->srcX + i), run->srcY);
        } else {
            for (int i = 0; i < -run->length; ++i)
                *to++ = cv::Vec2w(run->srcX, run->srcY);
        }
    }
}

bool RemapRuns::fits(const cv::Mat& src) const
{
    return !isEmpty() && src.size() == source && src.depth() == CV_8U && src.dims == 2;
}

void RemapRuns::remapRow(const cv::Mat& src, int r, uchar* const rowOut) const
{
    const std::size_t pixelBytes = src.elemSize();
    const uchar* base = src.data;
    const std::size_t step = src.step[0];
    const std::size_t outRowBytes = static_cast<std::size_t>(area.width) * pixelBytes;
    const std::size_t inRowBytes = static_cast<std::size_t>(source.width) * pixelBytes;
    // Reading past a row's end stays inside the next row, where there is one.
    const int lastSafeRow = step >= chunk ? source.height - 1 : 0;
    uchar* to = rowOut;
    const Run* run = runs.data() + rowStarts[r];
    const Run* end = runs.data() + rowStarts[r + 1];
    for (; run != end; ++run) {
        const std::size_t inOffset = run->srcX * pixelBytes;
        const uchar* in = base + run->srcY * step + inOffset;
        if (run->length > 0) {
            const std::size_t bytes = run->length * pixelBytes;
            const std::size_t rounded = (bytes + chunk - 1) & ~(chunk - 1);
            const bool roomOut = static_cast<std::size_t>(to - rowOut) + rounded <= outRowBytes;
            const bool roomIn = run->srcY < lastSafeRow || inOffset + rounded <= inRowBytes;
            if (roomOut && roomIn)
                copyChunks(to, in, rounded);
            else
                std::memcpy(to, in, bytes);
            to += bytes;
        } else if (pixelBytes == 1) {
            std::memset(to, *in, -run->length);
            to += -run->length;
        } else {
            for (int i = 0; i < -run->length; ++i, to += pixelBytes)
                std::memcpy(to, in, pixelBytes);
        }
    }
}

bool RemapRuns::applyToScreen(const cv::Mat& src, uchar* dst, std::size_t dstStride, int firstRow,
                              int rowCount) const
{
    const int channels = src.channels();
    if (!fits(src) || (channels != 1 && channels != 3))
        return false;
    const int first = std::clamp(firstRow, 0, area.height);
    const long long wanted = static_cast<long long>(firstRow) + std::max(rowCount, 0);
    const int end = int(std::clamp<long long>(wanted, first, area.height));
    // Each row is remapped in the camera's format into a row that stays in
    // the cache, then widened in one pass.
    std::vector<uchar> row(static_cast<std::size_t>(area.width) * channels);
    for (int r = first; r < end; ++r) {
        remapRow(src, r, row.data());
        auto* to = reinterpret_cast<std::uint32_t*>(dst + std::size_t(r - first) * dstStride);
        if (channels == 1)
            ScreenPixels::fromGrey(row.data(), to, area.width);
        else
            ScreenPixels::fromRgb(row.data(), to, area.width);
    }
    return true;
}
