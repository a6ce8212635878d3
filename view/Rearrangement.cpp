#include "Rearrangement.h"

#include <cmath>

#include <algorithm>

namespace {

QList<ImagePos> screenOrder(const QList<QPointF>& positions, int layoutMode)
{
    QList<ImagePos> order;
    for (int s = 0; s < positions.size(); ++s)
        order.append(ImagePos{positions[s], s});
    if (layoutMode != 0) {
        std::stable_sort(order.begin(), order.end(),
                         [](const ImagePos& a, const ImagePos& b) { return a.pos.x() < b.pos.x(); });
        return order;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const ImagePos& a, const ImagePos& b) { return a.pos.y() < b.pos.y(); });
    if (order.size() >= 2 && order[0].pos.x() > order[1].pos.x())
        order.swapItemsAt(0, 1);
    if (order.size() >= 4 && order[2].pos.x() > order[3].pos.x())
        order.swapItemsAt(2, 3);
    return order;
}

} // namespace

Rearrangement Rearrangement::byPosition(const QList<QPointF>& positions, const QVector<int>& deviceIndex,
                                        int layoutMode, int columns, QSizeF cell, bool demo)
{
    Rearrangement result;
    result.order = screenOrder(positions, layoutMode);
    // A zero or negative column count from the settings must not divide by zero.
    const int perRow = std::max(columns, 1);
    result.targets.resize(positions.size());
    for (int k = 0; k < result.order.size(); ++k) {
        const int s = result.order[k].id;
        const QPointF cellPos((k % perRow) * cell.width(), (k / perRow) * cell.height());
        result.targets[s] = cellPos;
        result.storedPositions.append(cellPos);
        const bool known = s < deviceIndex.size() && k < deviceIndex.size();
        if (!demo && known && deviceIndex[s] != deviceIndex[k])
            result.serialChanges.append(SerialChange{k, s});
    }
    return result;
}

Rearrangement Rearrangement::calibrated(int layoutMode, const QVector<QSizeF>& shownSizes)
{
    Rearrangement result;
    const int count = std::min<int>(shownSizes.size(), 4);
    result.targets.resize(count);
    if (layoutMode != 0) {
        double x = 0;
        for (int s = 0; s < count; ++s) {
            result.targets[s] = QPointF(x, 0);
            x += shownSizes[s].width();
        }
    } else if (count > 0) {
        // The four cut-outs meet at the bottom-right corner of slot 0's.
        const double w = shownSizes[0].width();
        const double h = shownSizes[0].height();
        result.targets[0] = QPointF(0, 0);
        if (count > 1)
            result.targets[1] = QPointF(w, h - shownSizes[1].height());
        if (count > 2)
            result.targets[2] = QPointF(w - shownSizes[2].width(), h);
        if (count > 3)
            result.targets[3] = QPointF(w, h);
    }
    result.storedPositions = result.targets;
    return result;
}

QPointF Rearrangement::firstPosition(int slot, int layoutMode, QSizeF cell)
{
    if (layoutMode == 0)
        return QPointF((slot % 2) * cell.width(), (slot / 2) * cell.height());
    return QPointF(slot * cell.width(), 0);
}

std::optional<QPointF> Rearrangement::storedPosition(double x, double y)
{
    for (const double coordinate : {x, y}) {
        if (!(std::abs(coordinate) <= farthestStoredPosition))
            return std::nullopt;
    }
    return QPointF(std::trunc(x), std::trunc(y));
}
