#include "DisplayPlan.h"

#include "ImageConversion.h"
#include "ScreenPixels.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int largestSide = 65535; // frame coordinates are kept in 16 bits

QSize outputFor(QSize region, double scale)
{
    if (!(scale < 1))
        return region;
    const auto side = [scale](int length) {
        return std::clamp(static_cast<int>(std::ceil(length * std::max(scale, 0.0))), 1, length);
    };
    return QSize(side(region.width()), side(region.height()));
}

int channelsOf(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 ? 1 : format == QImage::Format_RGB888 ? 3 : 0;
}

} // namespace

std::shared_ptr<const DisplayPlan> DisplayPlan::direct(QSize frameSize, const DisplayRequest& request)
{
    std::shared_ptr<DisplayPlan> plan(new DisplayPlan);
    plan->frame = plan->picture = frameSize;
    if (frameSize.width() > largestSide || frameSize.height() > largestSide)
        return plan;
    plan->aim(request, frameSize);
    if (!plan->area.isEmpty())
        plan->sampleDirect();
    return plan;
}

std::shared_ptr<const DisplayPlan> DisplayPlan::rectifying(const cv::Mat& mapX, const cv::Mat& mapY, QRect crop,
                                                           const DisplayRequest& request)
{
    return rectifying(SourceTable(RemapRuns::nearestSources(mapX, mapY, mapX.size())), crop, request);
}

std::shared_ptr<const DisplayPlan> DisplayPlan::rectifying(const SourceTable& sources, QRect crop,
                                                           const DisplayRequest& request)
{
    std::shared_ptr<DisplayPlan> plan(new DisplayPlan);
    plan->rectifying_ = true;
    const cv::Size tables = sources.size();
    plan->frame = QSize(tables.width, tables.height);
    plan->picture = crop.size();
    const bool usable = !sources.isEmpty() && QRect(0, 0, tables.width, tables.height).contains(crop)
                        && tables.width <= largestSide && tables.height <= largestSide;
    if (!usable || crop.isEmpty())
        return plan;
    plan->aim(request, crop.size());
    try {
        if (!plan->area.isEmpty())
            plan->sampleRectified(sources, crop);
    } catch (const std::bad_alloc&) {
        // Scattered tables can need many times their own memory as runs: the
        // plan then shows nothing (an empty area is never rendered) rather
        // than taking the program down.
        plan->pixels = {};
        plan->aim({QRect(), request.scale}, crop.size());
    }
    return plan;
}

void DisplayPlan::aim(const DisplayRequest& request, QSize pictureSize)
{
    area = request.region & QRect(QPoint(0, 0), pictureSize);
    output = area.isEmpty() ? QSize() : outputFor(area.size(), request.scale);
}

int DisplayPlan::pictureColumn(int u) const
{
    return area.x() + std::min(area.width() - 1, int((u + 0.5) * area.width() / output.width()));
}

int DisplayPlan::pictureRow(int v) const
{
    return area.y() + std::min(area.height() - 1, int((v + 0.5) * area.height() / output.height()));
}

void DisplayPlan::sampleDirect()
{
    columns.resize(output.width());
    rows.resize(output.height());
    for (int u = 0; u < output.width(); ++u)
        columns[u] = std::uint16_t(pictureColumn(u));
    for (int v = 0; v < output.height(); ++v)
        rows[v] = std::uint16_t(pictureRow(v));
}

void DisplayPlan::sampleRectified(const SourceTable& sources, QRect crop)
{
    if (fullResolution()) {
        const QRect tablesPart = area.translated(crop.topLeft());
        const cv::Rect part(tablesPart.x(), tablesPart.y(), tablesPart.width(), tablesPart.height());
        runs = RemapRuns(sources.region(part), sources.size(), cv::Rect(0, 0, part.width, part.height));
        return;
    }
    pixels.resize(std::size_t(output.width()) * output.height());
    std::vector<int> tableColumns(output.width());
    for (int u = 0; u < output.width(); ++u)
        tableColumns[u] = crop.x() + pictureColumn(u);
    std::vector<cv::Vec2w> from(std::size_t(sources.size().width));
    SourcePixel* to = pixels.data();
    for (int v = 0; v < output.height(); ++v) {
        sources.row(crop.y() + pictureRow(v), from.data());
        for (int u = 0; u < output.width(); ++u, ++to) {
            const cv::Vec2w& source = from[tableColumns[u]];
            *to = {source[0], source[1]};
        }
    }
}

bool DisplayPlan::render(const QImage& image, QImage& out) const
{
    return renderRows(image, 0, output.height(), out);
}

bool DisplayPlan::canRender(const QImage& image) const
{
    return !area.isEmpty() && channelsOf(image.format()) != 0 && image.size() == frame;
}

bool DisplayPlan::renderRows(const QImage& image, int firstRow, int rowCount, QImage& out) const
{
    const int channels = channelsOf(image.format());
    const int first = std::clamp(firstRow, 0, output.height());
    const int count = std::clamp(rowCount, 0, output.height() - first);
    if (!canRender(image) || count == 0)
        return false;
    const QSize size(output.width(), count);
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    if (out.isNull())
        return false;
    const uchar* base = image.constBits();
    const int step = image.bytesPerLine();
    if (!rectifying_) {
        renderDirect(base, step, channels, first, out);
        return true;
    }
    if (!fullResolution()) {
        renderSampled(base, step, channels, first, out);
        return true;
    }
    return runs.applyToScreen(ImageConversion::matOver(image), out.bits(), std::size_t(out.bytesPerLine()), first,
                              count);
}

void DisplayPlan::renderDirect(const uchar* base, int step, int channels, int first, QImage& out) const
{
    const bool whole = fullResolution();
    const int width = output.width();
    const std::uint16_t* const columnOf = columns.data();
    uchar* const target = out.bits();
    const std::size_t targetStep = std::size_t(out.bytesPerLine());
    for (int v = 0; v < out.height(); ++v) {
        const uchar* row = base + std::size_t(rows[first + v]) * step;
        auto* to = reinterpret_cast<std::uint32_t*>(target + v * targetStep);
        if (whole && channels == 1) {
            ScreenPixels::fromGrey(row + area.x(), to, width);
        } else if (whole) {
            ScreenPixels::fromRgb(row + 3 * area.x(), to, width);
        } else if (channels == 1) {
            for (int u = 0; u < width; ++u)
                to[u] = ScreenPixels::grey(row[columnOf[u]]);
        } else {
            for (int u = 0; u < width; ++u)
                to[u] = ScreenPixels::rgb(row + 3 * std::size_t(columnOf[u]));
        }
    }
}

void DisplayPlan::renderSampled(const uchar* base, int step, int channels, int first, QImage& out) const
{
    const int width = output.width();
    const SourcePixel* from = pixels.data() + std::size_t(first) * width;
    uchar* const target = out.bits();
    const std::size_t targetStep = std::size_t(out.bytesPerLine());
    for (int v = 0; v < out.height(); ++v) {
        auto* to = reinterpret_cast<std::uint32_t*>(target + v * targetStep);
        if (channels == 1) {
            for (int u = 0; u < width; ++u, ++from)
                to[u] = ScreenPixels::grey(base[std::size_t(from->y) * step + from->x]);
        } else {
            for (int u = 0; u < width; ++u, ++from)
                to[u] = ScreenPixels::rgb(base + std::size_t(from->y) * step + 3 * std::size_t(from->x));
        }
    }
}
