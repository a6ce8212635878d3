#include "CropLayout.h"

#include "Truncation.h"

#include <algorithm>
#include <optional>

namespace {

bool usable(const DestinationCorners& corners, int slot, int cameraCount)
{
    return slot >= 0 && slot < cameraCount && slot < 4 && corners[slot].size() >= 4;
}

// The smaller of the terms that exist; none when no slot supplies one.
struct Minimum
{
    std::optional<int> value;
    void add(int term) { value = value ? std::min(*value, term) : term; }
    int result() const { return value.value_or(0); }
};

void computeRow(CropLayout& layout, const DestinationCorners& corners, int cameraCount, QSize frame)
{
    int lastUsed = -1;
    int top = 0;
    int bottom = 0;
    for (int s = 0; s < std::min(cameraCount, 4); ++s) {
        if (!usable(corners, s, cameraCount))
            continue;
        const int edge = truncateToInt(corners[s][CropLayout::TopRight].y());
        if (lastUsed < 0) {
            top = bottom = edge;
        } else {
            top = std::min(top, edge);
            bottom = std::max(bottom, edge);
        }
        lastUsed = s;
    }
    if (lastUsed < 0)
        return;
    layout.rowCropHeight = truncateToInt(static_cast<double>(top) - bottom + frame.height());
    for (int s = 0; s <= lastUsed; ++s) {
        if (!usable(corners, s, cameraCount))
            continue;
        const QPointF tl = corners[s][CropLayout::TopLeft];
        const QPointF tr = corners[s][CropLayout::TopRight];
        layout.rowCropTop[s] = truncateToInt(tr.y() - top);
        // The outer cut-outs reach the frame's edges: there is no neighbour beyond them.
        const double left = s == 0 ? 0.0 : tl.x();
        const double right = s == lastUsed ? frame.width() : tr.x();
        layout.rowCropWidth[s] = truncateToInt(right - left);
    }
}

void computeGrid(CropLayout& layout, const DestinationCorners& corners, int cameraCount, QSize frame)
{
    Minimum left, right, topRow, bottomRow;
    if (usable(corners, 0, cameraCount)) {
        left.add(truncateToInt(corners[0][CropLayout::TopRight].x()));
        topRow.add(truncateToInt(corners[0][CropLayout::BottomLeft].y()));
    }
    if (usable(corners, 1, cameraCount)) {
        right.add(truncateToInt(frame.width() - corners[1][CropLayout::TopLeft].x()));
        topRow.add(truncateToInt(corners[1][CropLayout::BottomLeft].y()));
    }
    if (usable(corners, 2, cameraCount)) {
        left.add(truncateToInt(corners[2][CropLayout::TopRight].x()));
        bottomRow.add(truncateToInt(frame.height() - corners[2][CropLayout::TopLeft].y()));
    }
    if (usable(corners, 3, cameraCount)) {
        right.add(truncateToInt(frame.width() - corners[3][CropLayout::TopLeft].x()));
        bottomRow.add(truncateToInt(frame.height() - corners[3][CropLayout::TopLeft].y()));
    }
    layout.gridLeftWidth = left.result();
    layout.gridRightWidth = right.result();
    layout.gridTopHeight = topRow.result();
    layout.gridBottomHeight = bottomRow.result();
}

// A rectangle in 64-bit arithmetic, so corners far outside the frame cannot
// overflow before the clipping.
struct Span
{
    long long x, y, width, height;
};

Span gridSpan(const CropLayout& layout, int slot, const QList<QPointF>& c)
{
    using C = CropLayout;
    switch (slot) {
    case 0:
        return {truncateToInt(c[C::BottomRight].x() - layout.gridLeftWidth),
                truncateToInt(c[C::BottomRight].y() - layout.gridTopHeight), layout.gridLeftWidth,
                layout.gridTopHeight};
    case 1:
        return {truncateToInt(c[C::TopLeft].x()), truncateToInt(c[C::BottomLeft].y() - layout.gridTopHeight),
                layout.gridRightWidth, layout.gridTopHeight};
    case 2:
        return {truncateToInt(c[C::TopRight].x() - layout.gridLeftWidth), truncateToInt(c[C::TopLeft].y()),
                layout.gridLeftWidth, layout.gridBottomHeight};
    default:
        return {truncateToInt(c[C::TopLeft].x()), truncateToInt(c[C::TopLeft].y()), layout.gridRightWidth,
                layout.gridBottomHeight};
    }
}

QRect clipToFrame(const Span& span, QSize frame)
{
    if (span.width <= 0 || span.height <= 0)
        return QRect();
    const long long left = std::max(span.x, 0LL);
    const long long top = std::max(span.y, 0LL);
    const long long right = std::min(span.x + span.width, static_cast<long long>(frame.width()));
    const long long bottom = std::min(span.y + span.height, static_cast<long long>(frame.height()));
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

} // namespace

CropLayout CropLayout::compute(const DestinationCorners& corners, int layoutMode, int cameraCount, QSize frame)
{
    CropLayout layout;
    if (layoutMode != 0)
        computeRow(layout, corners, cameraCount, frame);
    else
        computeGrid(layout, corners, cameraCount, frame);
    return layout;
}

QRect CropLayout::cropRect(int slot, const DestinationCorners& corners, int layoutMode, int cameraCount,
                           QSize frame) const
{
    if (!usable(corners, slot, cameraCount))
        return QRect();
    Span wanted;
    if (layoutMode != 0) {
        const int x = slot == 0 ? 0 : truncateToInt(corners[slot][TopLeft].x());
        wanted = {x, rowCropTop[slot], rowCropWidth[slot], rowCropHeight};
    } else {
        wanted = gridSpan(*this, slot, corners[slot]);
    }
    return clipToFrame(wanted, frame);
}

QSize CropLayout::shownSize(int slot, const DestinationCorners& corners, int layoutMode, int cameraCount,
                            QSize frame) const
{
    const QRect rect = cropRect(slot, corners, layoutMode, cameraCount, frame);
    return rect.isEmpty() ? frame : rect.size();
}
