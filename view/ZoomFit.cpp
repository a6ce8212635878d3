#include "ZoomFit.h"

#include "Truncation.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>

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
    const double factor = boundedFactor(view.transform().m11(), zoomStep);
    view.scale(factor, factor);
}

void ZoomFit::zoomOut(QGraphicsView& view)
{
    const double factor = boundedFactor(view.transform().m11(), 1 / zoomStep);
    view.scale(factor, factor);
}

double ZoomFit::wheelFactor(int angleDelta) { return std::pow(zoomStep, angleDelta / 120.0); }

double ZoomFit::boundedFactor(double scale, double factor)
{
    if (!(scale > 0) || !std::isfinite(factor) || !(factor > 0))
        return 1;
    // A scale already beyond a bound may come back but go no further.
    const double wanted = scale * factor;
    if (factor > 1 && wanted > maxScale)
        return scale >= maxScale ? 1 : maxScale / scale;
    if (factor < 1 && wanted < minScale)
        return scale <= minScale ? 1 : minScale / scale;
    return factor;
}

void ZoomFit::zoomAbout(QGraphicsView& view, QPointF at, double factor)
{
    const double step = boundedFactor(view.transform().m11(), factor);
    if (step == 1)
        return;
    const QPointF scenePoint = view.viewportTransform().inverted().map(at);
    view.scale(step, step);
    const QPointF drift = view.viewportTransform().map(scenePoint) - at;
    QScrollBar* horizontal = view.horizontalScrollBar();
    QScrollBar* vertical = view.verticalScrollBar();
    horizontal->setValue(horizontal->value() + qRound(drift.x()));
    vertical->setValue(vertical->value() + qRound(drift.y()));
}
