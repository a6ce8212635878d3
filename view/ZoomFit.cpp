#include "ZoomFit.h"

#include "Truncation.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>

std::optional<ZoomFit> ZoomFit::compute(const QList<QPointF>& positions, QSizeF pictureSize, QSize viewSize)
{
    if (positions.isEmpty() || !(pictureSize.width() > 0) || !(pictureSize.height() > 0))
        return std::nullopt;
    int minX = truncateToInt(positions[0].x());
    int maxX = minX;
    int minY = truncateToInt(positions[0].y());
    int maxY = minY;
    for (const QPointF& pos : positions) {
        minX = std::min(minX, truncateToInt(pos.x()));
        maxX = std::max(maxX, truncateToInt(pos.x()));
        minY = std::min(minY, truncateToInt(pos.y()));
        maxY = std::max(maxY, truncateToInt(pos.y()));
    }
    const double width = static_cast<double>(maxX) - minX + pictureSize.width();
    const double height = static_cast<double>(maxY) - minY + pictureSize.height();
    const double viewWidth = viewSize.width();
    const double viewHeight = viewSize.height() - 2;
    const double scale = std::min((viewWidth - 2) / width, viewHeight / height);
    if (!(width > 0) || !(height > 0) || !std::isfinite(scale) || !(scale > 0))
        return std::nullopt;
    return ZoomFit{QRectF(minX, minY, width, height), scale};
}

void ZoomFit::applyTo(QGraphicsView& view) const
{
    // The scene's own rectangle: snapshots render exactly this area.
    if (view.scene())
        view.scene()->setSceneRect(sceneRect);
    view.resetTransform();
    view.scale(scale, scale);
}

void ZoomFit::zoomIn(QGraphicsView& view)
{
    view.scale(zoomStep, zoomStep);
}

void ZoomFit::zoomOut(QGraphicsView& view)
{
    view.scale(1 / zoomStep, 1 / zoomStep);
}
