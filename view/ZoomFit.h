#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

class QGraphicsView;

// Fitting all camera pictures into the view, and the fixed zoom steps.
struct ZoomFit
{
    QRectF sceneRect;
    double scale = 1;

    // The scene rectangle spanning the pictures' positions (slot 0's
    // `pictureSize` standing for every picture) and the scale that shows it
    // whole with 2-pixel margins. None when there is nothing sensible to fit:
    // no pictures, an empty picture or view, a scene of zero width or height.
    static std::optional<ZoomFit> compute(const QList<QPointF>& positions, QSizeF pictureSize, QSize viewSize);

    // Sets the scene rectangle of the view's scene and replaces the view's
    // transform by the scale.
    void applyTo(QGraphicsView& view) const;

    static constexpr double zoomStep = 1.1;
    static void zoomIn(QGraphicsView& view);
    static void zoomOut(QGraphicsView& view);
};
