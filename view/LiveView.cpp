#include "LiveView.h"

#include <QPainter>

namespace {

// Keeps the badge clear of the picture's edge.
constexpr qreal inset = 6;

} // namespace

LiveView::LiveView(QWidget* parent)
    : QGraphicsView(parent)
{
    retranslate();
}

void LiveView::setPictureLocator(PictureLocator locator)
{
    locate = std::move(locator);
    repaintBadges();
}

void LiveView::setBadge(int slot, SlotBadge::State state)
{
    if (states.value(slot, SlotBadge::State::None) == state)
        return;
    if (state == SlotBadge::State::None)
        states.remove(slot);
    else
        states[slot] = state;
    repaintBadges();
}

SlotBadge LiveView::badge(int slot) const
{
    const SlotBadge::State state = states.value(slot, SlotBadge::State::None);
    return SlotBadge(state, stateText(state));
}

QRectF LiveView::badgeBox(int slot) const
{
    const SlotBadge shown = badge(slot);
    if (!shown.isShown() || !locate)
        return QRectF();
    const QRectF picture = locate(slot);
    if (picture.isEmpty())
        return QRectF();
    // The part of the picture on the screen, so that the badge stays in sight when scrolled.
    const QRectF onScreen = viewportTransform().mapRect(picture).intersected(QRectF(viewport()->rect()));
    if (onScreen.isEmpty())
        return QRectF();
    return shown.box(onScreen.topLeft() + QPointF(inset, inset));
}

void LiveView::retranslate()
{
    noSignalText = tr("No signal");
    repaintBadges();
}

QString LiveView::stateText(SlotBadge::State state) const
{
    switch (state) {
    case SlotBadge::State::NoSignal:
        return noSignalText;
    case SlotBadge::State::None:
        break;
    }
    return QString();
}

void LiveView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (states.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const QRectF box = badgeBox(it.key());
        if (!box.isEmpty())
            badge(it.key()).paint(*painter, box.topLeft());
    }
    painter->restore();
}

void LiveView::repaintBadges()
{
    // A badge stays at its picture's visible corner while the scene scrolls
    // beneath it, so with badges shown the whole viewport is drawn each time.
    if (!states.isEmpty() && !drawingWhole) {
        updateModeWithoutBadges = viewportUpdateMode();
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        drawingWhole = true;
    } else if (states.isEmpty() && drawingWhole) {
        setViewportUpdateMode(updateModeWithoutBadges);
        drawingWhole = false;
    }
    viewport()->update();
}
