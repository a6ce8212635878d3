#include "SnapshotRenderer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QRegion>

#include <cmath>


namespace SnapshotRenderer {
namespace {

// The whole pixels of the image that an opaque camera picture paints over
// completely; empty for anything that may let the background show through.
QRect opaqueCover(const QGraphicsItem* item, QPointF origin)
{
    const auto* picture = qgraphicsitem_cast<const QGraphicsPixmapItem*>(item);
    if (!picture || !picture->isVisible() || picture->parentItem() || picture->graphicsEffect()
        || picture->effectiveOpacity() < 1 || picture->pixmap().hasAlphaChannel()
        || picture->sceneTransform().type() > QTransform::TxTranslate)
        return QRect();
    const QPixmap& pixmap = picture->pixmap();
    const QRectF area = picture->sceneTransform()
                            .mapRect(QRectF(picture->offset(), QSizeF(pixmap.size()) / pixmap.devicePixelRatio()))
                            .translated(-origin);
    const int left = static_cast<int>(std::ceil(area.left()));
    const int top = static_cast<int>(std::ceil(area.top()));
    const int right = static_cast<int>(std::floor(area.right()));
    const int bottom = static_cast<int>(std::floor(area.bottom()));
    return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

// The background goes only where no camera picture covers it: filling the
// whole composite first would cost as much as drawing the pictures.
void fillUncovered(QImage& canvas, const QGraphicsScene& scene)
{
    const QRectF area = scene.sceneRect();
    QRegion uncovered(canvas.rect());
    // A scene rectangle of fractional size is drawn slightly scaled: then
    // the pictures' edges are no longer whole pixels, and everything is filled.
    if (area.size() == QSizeF(canvas.size())) {
        for (const QGraphicsItem* item : scene.items(area))
            uncovered -= opaqueCover(item, area.topLeft());
    }
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : uncovered)
        painter.fillRect(rect, background());
}

} // namespace

QSize imageSize(const QGraphicsScene& scene)
{
    const QRectF area = scene.sceneRect();
    // Beyond this the image would not fit QImage's 32-bit byte count.
    constexpr double largestSide = 32767;
    if (!(area.width() >= 1 && area.height() >= 1 && area.width() <= largestSide && area.height() <= largestSide))
        return QSize();
    return QSize(static_cast<int>(area.width()), static_cast<int>(area.height()));
}

QImage render(QGraphicsScene& scene, QImage canvas)
{
    const QSize size = imageSize(scene);
    if (size.isEmpty())
        return QImage();
    // Opaque pixels only, so the encoders write no alpha channel.
    if (canvas.size() != size || canvas.format() != QImage::Format_RGB32)
        canvas = QImage(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    fillUncovered(canvas, scene);
    QPainter painter(&canvas);
    scene.render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    painter.end();
    return canvas;
}

} // namespace SnapshotRenderer
