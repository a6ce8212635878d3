#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

class QGraphicsView;
class QPointF;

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
    // The view is never zoomed beyond these scales: further out the
    // pictures are specks, further in single pixels fill the screen.
    static constexpr double minScale = 0.01;
    static constexpr double maxScale = 32;
    static void zoomIn(QGraphicsView& view);
    static void zoomOut(QGraphicsView& view);

    // One zoom step per wheel notch (120 eighths of a degree); a finer
    // wheel zooms by the fraction of a step it turned.
    static double wheelFactor(int angleDelta);
    // The factor that takes `scale` toward `scale` * `factor` as far as the bounds allow.
    static double boundedFactor(double scale, double factor);
    // Zooms by `factor` (within the bounds) keeping the scene point under
    // the viewport position `at` where it is, as far as the scroll bars reach.
    static void zoomAbout(QGraphicsView& view, QPointF at, double factor);
};
