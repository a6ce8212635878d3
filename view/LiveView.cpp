#include "LiveView.h"

#include "CameraPicture.h"
#include "ZoomFit.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the badge clear of the picture's edge.
constexpr qreal inset = 6;
// Where a badge would stand on a picture that shows none, for its tool tip.
const QSizeF placeOfBadge(140, 28);
constexpr int slotsShown = 4;

// The least a badge is shrunk to; below it nothing could be read anyway.
constexpr qreal smallestScale = 0.25;

// A picture shown smaller than its badge (a small window) gets the badge
// shrunk to fit it, whole, rather than cut off at the picture's edge.
QSizeF fitted(QSizeF size, const QRectF& wholePicture)
{
    const qreal room = std::min((wholePicture.width() - 2 * inset) / size.width(),
                                (wholePicture.height() - 2 * inset) / size.height());
    return size * std::clamp(room, smallestScale, qreal(1));
}

// At the part of the picture on the screen, so that the badge stays in sight when scrolled.
QRectF boxOn(const QRectF& pictureOnScreen, QSizeF size)
{
    return QRectF(pictureOnScreen.topLeft() + QPointF(inset, inset), size);
}

// The picture's visible corners, top-left first, where a badge may stand.
QList<QRectF> cornerBoxes(const QRectF& pictureOnScreen, QSizeF size)
{
    const QRectF inner = pictureOnScreen.adjusted(inset, inset, -inset, -inset);
    const QPointF across(inner.width() - size.width(), 0);
    const QPointF down(0, inner.height() - size.height());
    QList<QRectF> boxes;
    for (const QPointF& offset : {QPointF(), across, down, across + down})
        boxes << QRectF(inner.topLeft() + offset, size);
    return boxes;
}

} // namespace

// The viewport fills its own background where no picture covers it: filled
// whole before each picture's update, a 3840 x 2160 view behind four live
// pictures took about a fifth of a core.
LiveView::LiveView(QWidget* parent)
    : QGraphicsView(parent)
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void LiveView::setPictureLocator(PictureLocator locator)
{
    locate = std::move(locator);
    viewport()->update();
}

// Only the badge's old and new boxes are drawn again; the pictures' own
// updates redraw the badges over them.
void LiveView::setBadge(int slot, const SlotBadge& badge)
{
    if (this->badge(slot) == badge)
        return;
    repaintBadge(badgeBox(slot));
    if (badge.isShown())
        badges[slot] = drawn(badge);
    else
        badges.remove(slot);
    repaintBadge(badgeBox(slot));
}

LiveView::DrawnBadge LiveView::drawn(const SlotBadge& badge) const
{
    const QSizeF size = badge.box(QPointF()).size();
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap((size * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    badge.paint(painter, QPointF());
    return {badge, pixmap, size, QRectF()};
}

QRectF LiveView::badgeBox(int slot) const
{
    const auto shown = badges.constFind(slot);
    if (shown == badges.cend())
        return QRectF();
    const QRectF onScreen = pictureOnScreen(slot);
    if (onScreen.isEmpty())
        return QRectF();
    const QSizeF size = fitted(shown->size, wholePictureOnScreen(slot));
    const QList<QRectF> labels = labelsOnScreen();
    for (const QRectF& box : cornerBoxes(onScreen, size)) {
        const bool clear = std::none_of(labels.begin(), labels.end(),
                                        [&box](const QRectF& label) { return label.intersects(box); });
        if (clear && onScreen.contains(box))
            return box;
    }
    return boxOn(onScreen, size);
}

// Items drawn at a fixed size on the screen are the marks' labels, which the
// operator reads as the badges: a badge keeps clear of them.
QList<QRectF> LiveView::labelsOnScreen() const
{
    QList<QRectF> labels;
    if (!scene())
        return labels;
    for (const QGraphicsItem* item : scene()->items()) {
        if (item->isVisible() && (item->flags() & QGraphicsItem::ItemIgnoresTransformations))
            labels << item->deviceTransform(viewportTransform()).mapRect(item->boundingRect());
    }
    return labels;
}

QRectF LiveView::wholePictureOnScreen(int slot) const
{
    return viewportTransform().mapRect(locate ? locate(slot) : QRectF());
}

QRectF LiveView::pictureOnScreen(int slot) const
{
    const QRectF picture = locate ? locate(slot) : QRectF();
    if (picture.isEmpty())
        return QRectF();
    return viewportTransform().mapRect(picture).intersected(QRectF(viewport()->rect()));
}

// A picture's edge pixels are left to the background as well: the picture
// paints over them, and the few pixels do not need its exact coverage.
QRegion LiveView::coveredByPictures() const
{
    QRegion covered;
    if (!scene())
        return covered;
    for (const QGraphicsItem* item : scene()->items()) {
        const auto* picture = qgraphicsitem_cast<const CameraPicture*>(item);
        if (!picture || !picture->isVisible() || picture->effectiveOpacity() < 1)
            continue;
        const QTransform toScreen = picture->deviceTransform(viewportTransform());
        if (toScreen.type() > QTransform::TxScale)
            continue;
        const QRectF area = toScreen.mapRect(picture->opaqueArea().boundingRect());
        const QRect inner(QPoint(int(std::ceil(area.left())) + 1, int(std::ceil(area.top())) + 1),
                          QPoint(int(std::floor(area.right())) - 2, int(std::floor(area.bottom())) - 2));
        if (inner.isValid())
            covered += inner;
    }
    return covered;
}

void LiveView::drawBackground(QPainter* painter, const QRectF& rect)
{
    const QRegion open = QRegion(viewportTransform().mapRect(rect).toAlignedRect()) - coveredByPictures();
    const QBrush brush = viewport()->palette().brush(viewport()->backgroundRole());
    painter->save();
    painter->resetTransform();
    for (const QRect& part : open)
        painter->fillRect(part, brush);
    painter->restore();
    QGraphicsView::drawBackground(painter, rect);
}

void LiveView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (badges.isEmpty())
        return;
    const QRectF exposed = viewportTransform().mapRect(rect);
    painter->save();
    painter->resetTransform();
    for (auto it = badges.begin(); it != badges.end(); ++it) {
        const QRectF onScreen = pictureOnScreen(it.key());
        if (onScreen.isEmpty())
            continue;
        const QRectF box = badgeBox(it.key());
        // A label that moved may have sent the badge to another corner: both
        // places are drawn again, the old one without it.
        if (box != it->lastBox) {
            repaintBadge(it->lastBox);
            repaintBadge(box);
            it->lastBox = box;
        }
        if (!box.intersects(exposed))
            continue;
        // A picture scrolled nearly out of sight keeps its badge off its neighbour.
        painter->save();
        painter->setClipRect(onScreen, Qt::IntersectClip);
        painter->drawPixmap(box, it->pixmap, QRectF(QPointF(), it->pixmap.size()));
        painter->restore();
    }
    painter->restore();
}

void LiveView::wheelEvent(QWheelEvent* event)
{
    const bool zooms = (event->modifiers() & Qt::ControlModifier) || (plainWheelZooms && plainWheelZooms());
    const int turn = event->angleDelta().y();
    if (!zooms || turn == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    ZoomFit::zoomAbout(*this, event->position(), ZoomFit::wheelFactor(turn));
    event->accept();
    emit zoomed();
}

void LiveView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    emit resized();
}

void LiveView::repaintBadge(const QRectF& box)
{
    if (!box.isEmpty())
        viewport()->update(box.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// A badge stays at its picture's visible corner while the scene scrolls
// beneath it: the scrolled pixels would carry it along, so all is drawn anew.
void LiveView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    if (!badges.isEmpty())
        viewport()->update();
}

int LiveView::badgeSlotAt(const QPointF& viewportPoint) const
{
    for (int slot = 0; slot < slotsShown; ++slot) {
        const QRectF onScreen = pictureOnScreen(slot);
        if (onScreen.isEmpty())
            continue;
        const QRectF box = badges.contains(slot) ? badgeBox(slot) : boxOn(onScreen, placeOfBadge) & onScreen;
        if (box.contains(viewportPoint))
            return slot;
    }
    return -1;
}

bool LiveView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && badgeToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int slot = badgeSlotAt(help->pos());
        if (slot >= 0) {
            QToolTip::showText(help->globalPos(), badgeToolTip(slot), viewport());
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}
