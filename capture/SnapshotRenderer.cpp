#include "SnapshotRenderer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace SnapshotRenderer {
namespace {

// Rows of a band: a few megabytes for four cameras side by side, few enough
// bands that walking the scene's items for each costs little, and enough of
// them that the encoder, following band by band, ends soon after the render.
constexpr int bandRows = 64;
// The first band is shorter: the encoder waits for nothing but it.
constexpr int firstBandRows = 16;

// The rows of the band that starts at `top` of an image `height` rows tall.
int rowsOfBand(int top, int height) { return std::min(top == 0 ? firstBandRows : bandRows, height - top); }

// The rows `rows` of `image` from its top, in the same memory.
QImage topRows(QImage& image, int rows)
{
    return QImage(image.bits(), image.width(), rows, image.bytesPerLine(), image.format());
}

// The colour `band` turned to grey into the rows of `grey` from `top` on,
// with OpenCV's weights. A few rows per call: OpenCV spreads a larger
// conversion over worker threads, which then take the core the encoder of
// the previous bands runs on, and the render gains nothing by them.
void convertToGrey(const QImage& band, QImage& grey, int top)
{
    const int rows = band.height();
    const int rowsAtOnce = std::max(1, (1 << 16) / std::max(1, band.width()));
    for (int first = 0; first < rows; first += rowsAtOnce) {
        const int count = std::min(rowsAtOnce, rows - first);
        const cv::Mat colour(count, band.width(), CV_8UC4, const_cast<uchar*>(band.constScanLine(first)),
                             size_t(band.bytesPerLine()));
        cv::Mat into(count, band.width(), CV_8UC1, grey.scanLine(top + first), size_t(grey.bytesPerLine()));
        cv::cvtColor(colour, into, cv::COLOR_BGRA2GRAY);
    }
}

// The scene area `item` promises to paint opaquely, when that is a
// rectangle: a picture without alpha, or an item that says so through its
// opaque area.
QRectF opaqueRectangle(const QGraphicsItem* item)
{
    if (const auto* picture = qgraphicsitem_cast<const QGraphicsPixmapItem*>(item)) {
        // Its own opaque area would build a mask of the whole pixmap.
        const QPixmap& pixmap = picture->pixmap();
        if (pixmap.hasAlphaChannel())
            return QRectF();
        return QRectF(picture->offset(), QSizeF(pixmap.size()) / pixmap.devicePixelRatio());
    }
    const QPainterPath area = item->opaqueArea();
    QPainterPath rectangle;
    rectangle.addRect(area.boundingRect());
    return area == rectangle ? area.boundingRect() : QRectF();
}

// The whole pixels of the image that an opaque item paints over completely;
// empty for anything that may let the background show through.
QRect opaqueCover(const QGraphicsItem* item, QPointF origin)
{
    if (!item->isVisible() || item->parentItem() || item->graphicsEffect() || item->effectiveOpacity() < 1
        || item->sceneTransform().type() > QTransform::TxTranslate)
        return QRect();
    const QRectF area = item->sceneTransform().mapRect(opaqueRectangle(item)).translated(-origin);
    if (area.isEmpty())
        return QRect();
    const int left = static_cast<int>(std::ceil(area.left()));
    const int top = static_cast<int>(std::ceil(area.top()));
    const int right = static_cast<int>(std::floor(area.right()));
    const int bottom = static_cast<int>(std::floor(area.bottom()));
    return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

// The background goes only where no camera picture covers it: filling the
// whole composite first would cost as much as drawing the pictures.
QRegion uncoveredRegion(const QGraphicsScene& scene, const QRectF& area, QSize size)
{
    QRegion uncovered(QRect(QPoint(0, 0), size));
    // A scene rectangle of fractional size is drawn slightly scaled: then
    // the pictures' edges are no longer whole pixels, and everything is filled.
    if (area.size() == QSizeF(size)) {
        for (const QGraphicsItem* item : scene.items(area))
            uncovered -= opaqueCover(item, area.topLeft());
    }
    return uncovered;
}

// Rows `top` onwards of the render of the whole image of `size`, as many as
// `rows` holds. The painter is only moved by whole rows, so every band has
// exactly the pixels of the same rows of a render in one piece.
void drawRows(QGraphicsScene& scene, const QRectF& area, const QRegion& uncovered, QImage& rows, int top, QSize size)
{
    QPainter painter(&rows);
    painter.translate(0, -top);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : uncovered.intersected(QRect(0, top, size.width(), rows.height())))
        painter.fillRect(rect, background());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), area, Qt::KeepAspectRatio);
}

// The image's size for a render of `area`; empty when it is too small or too large.
QSize sizeFor(const QRectF& area)
{
    // Beyond this the image would not fit QImage's 32-bit byte count.
    constexpr double largestSide = 32767;
    if (!(area.width() >= 1 && area.height() >= 1 && area.width() <= largestSide && area.height() <= largestSide))
        return QSize();
    return QSize(static_cast<int>(area.width()), static_cast<int>(area.height()));
}

void makeFit(QImage& image, QSize size, QImage::Format format)
{
    if (image.size() != size || image.format() != format)
        image = QImage(size, format);
}

} // namespace

QRectF area(const QGraphicsScene& scene)
{
    QRectF shown = scene.sceneRect();
    // Not itemsBoundingRect(): it counts hidden items too.
    QRectF items;
    for (const QGraphicsItem* item : scene.items()) {
        if (item->isVisible())
            items |= item->sceneBoundingRect();
    }
    if (items.isEmpty())
        return shown;
    // Whole pixels only, so the pictures stay on the image's pixel grid, and
    // only for what reaches a pixel or more beyond (not a pen's half width).
    const auto grow = [](double beyond) { return beyond >= 1 ? std::ceil(beyond) : 0.0; };
    shown.adjust(-grow(shown.left() - items.left()), -grow(shown.top() - items.top()),
                 grow(items.right() - shown.right()), grow(items.bottom() - shown.bottom()));
    return shown;
}

QSize imageSize(const QGraphicsScene& scene) { return sizeFor(area(scene)); }

qint64 imageBytes(QSize size, bool grey)
{
    if (size.isEmpty())
        return 0;
    // Rows of grey images are padded to four bytes, as QImage lays them out.
    const qint64 row = grey ? (qint64(size.width()) + 3) / 4 * 4 : qint64(size.width()) * 4;
    return row * size.height();
}

bool showsOnlyPictures(const QGraphicsScene& scene, int pictureType)
{
    const QRectF shown = area(scene);
    for (const QGraphicsItem* item : scene.items(shown)) {
        if (item->isVisible() && item->type() != pictureType)
            return false;
    }
    return true;
}

QImage render(QGraphicsScene& scene, QImage canvas, const RowsDone& rowsDone)
{
    const QRectF shown = area(scene);
    const QSize size = sizeFor(shown);
    if (size.isEmpty())
        return QImage();
    // Opaque pixels only, so the encoders write no alpha channel.
    makeFit(canvas, size, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    const QRegion uncovered = uncoveredRegion(scene, shown, size);
    if (!rowsDone) {
        drawRows(scene, shown, uncovered, canvas, 0, size);
        return canvas;
    }
    for (int top = 0; top < size.height();) {
        const int rows = rowsOfBand(top, size.height());
        // The canvas's own rows, so the encoder reads them where they are drawn.
        QImage band(canvas.scanLine(top), size.width(), rows, canvas.bytesPerLine(), QImage::Format_RGB32);
        drawRows(scene, shown, uncovered, band, top, size);
        top += rows;
        rowsDone(top);
    }
    return canvas;
}

QImage renderGrey(QGraphicsScene& scene, QImage& band, QImage canvas, const RowsDone& rowsDone)
{
    const QRectF shown = area(scene);
    const QSize size = sizeFor(shown);
    if (size.isEmpty())
        return QImage();
    makeFit(canvas, size, QImage::Format_Grayscale8);
    makeFit(band, QSize(size.width(), std::min(size.height(), bandRows)), QImage::Format_RGB32);
    if (canvas.isNull() || band.isNull())
        return QImage();
    const QRegion uncovered = uncoveredRegion(scene, shown, size);
    for (int top = 0; top < size.height();) {
        const int rows = rowsOfBand(top, size.height());
        QImage drawn = topRows(band, rows);
        drawRows(scene, shown, uncovered, drawn, top, size);
        convertToGrey(drawn, canvas, top);
        top += rows;
        if (rowsDone)
            rowsDone(top);
    }
    return canvas;
}

} // namespace SnapshotRenderer
