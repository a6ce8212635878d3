#include "LiveView.h"

#include "ZoomFit.h"

#include <QPainter>
#include <QWheelEvent>

namespace {

// Keeps the badge clear of the picture's edge.
constexpr qreal inset = 6;

} // namespace

LiveView::LiveView(QWidget* parent)
    : QGraphicsView(parent)
{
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
    if (badges.value(slot) == badge)
        return;
    repaintBadge(badgeBox(slot));
    if (badge.isShown()) {
        badges[slot] = badge;
        drawnBadges[slot] = drawn(badge);
    } else {
        badges.remove(slot);
        drawnBadges.remove(slot);
    }
    repaintBadge(badgeBox(slot));
}

QPixmap LiveView::drawn(const SlotBadge& badge) const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap((badge.box(QPointF()).size() * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    badge.paint(painter, QPointF());
    return pixmap;
}

QRectF LiveView::badgeBox(int slot) const
{
    const SlotBadge shown = badge(slot);
    if (!shown.isShown())
        return QRectF();
    // At the part of the picture on the screen, so that the badge stays in sight when scrolled.
    const QRectF onScreen = pictureOnScreen(slot);
    if (onScreen.isEmpty())
        return QRectF();
    return shown.box(onScreen.topLeft() + QPointF(inset, inset));
}

QRectF LiveView::pictureOnScreen(int slot) const
{
    const QRectF picture = locate ? locate(slot) : QRectF();
    if (picture.isEmpty())
        return QRectF();
    return viewportTransform().mapRect(picture).intersected(QRectF(viewport()->rect()));
}

void LiveView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (badges.isEmpty())
        return;
    const QRectF exposed = viewportTransform().mapRect(rect);
    painter->save();
    painter->resetTransform();
    for (auto it = drawnBadges.cbegin(); it != drawnBadges.cend(); ++it) {
        const QRectF box = badgeBox(it.key());
        if (box.isEmpty() || !box.intersects(exposed))
            continue;
        // A picture scrolled nearly out of sight keeps its badge off its neighbour.
        painter->save();
        painter->setClipRect(pictureOnScreen(it.key()), Qt::IntersectClip);
        painter->drawPixmap(box.topLeft(), *it);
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
