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
    repaintBadges();
}

void LiveView::setBadge(int slot, const SlotBadge& badge)
{
    if (badges.value(slot) == badge)
        return;
    if (badge.isShown())
        badges[slot] = badge;
    else
        badges.remove(slot);
    repaintBadges();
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
    painter->save();
    painter->resetTransform();
    for (auto it = badges.cbegin(); it != badges.cend(); ++it) {
        const QRectF box = badgeBox(it.key());
        if (box.isEmpty())
            continue;
        // A picture scrolled nearly out of sight keeps its badge off its neighbour.
        painter->setClipRect(pictureOnScreen(it.key()));
        it->paint(*painter, box.topLeft());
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

void LiveView::repaintBadges()
{
    // A badge stays at its picture's visible corner while the scene scrolls
    // beneath it, so with badges shown the whole viewport is drawn each time.
    if (!badges.isEmpty() && !drawingWhole) {
        updateModeWithoutBadges = viewportUpdateMode();
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        drawingWhole = true;
    } else if (badges.isEmpty() && drawingWhole) {
        setViewportUpdateMode(updateModeWithoutBadges);
        drawingWhole = false;
    }
    viewport()->update();
}
