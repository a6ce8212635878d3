#pragma once

#include "SlotBadge.h"

#include <QGraphicsView>
#include <QMap>
#include <QPixmap>

#include <functional>

// The main window's view of the scene. Over the pictures it draws each
// slot's badge at the picture's visible top-left corner, at a fixed size on
// the screen; the badges are the view's, never the scene's, so a snapshot
// rendered from the scene never shows them. The wheel zooms about the
// pointer with Ctrl held, and without it while nothing else wants the wheel.
class LiveView : public QGraphicsView
{
    Q_OBJECT

public:
    // The scene rectangle of a slot's picture; empty while the slot shows none.
    using PictureLocator = std::function<QRectF(int slot)>;

    explicit LiveView(QWidget* parent = nullptr);

    void setPictureLocator(PictureLocator locator);
    void setBadge(int slot, const SlotBadge& badge);
    SlotBadge badge(int slot) const { return badges.value(slot).badge; }
    // Where the slot's badge is drawn, in viewport pixels; empty when it is not.
    QRectF badgeBox(int slot) const;

    // What the tool tip over a slot's badge says, asked when it is shown;
    // without a badge, over the place where it would stand.
    void setBadgeToolTips(std::function<QString(int slot)> text) { badgeToolTip = std::move(text); }
    // The slot whose badge (or its place) is at `viewportPoint`; -1 for none.
    int badgeSlotAt(const QPointF& viewportPoint) const;

    // Asked at each turn of the wheel without Ctrl: true zooms, false
    // scrolls. Unset, only Ctrl and the wheel zoom.
    void setPlainWheelZooms(std::function<bool()> predicate) { plainWheelZooms = std::move(predicate); }

signals:
    // The wheel changed the view's scale.
    void zoomed();
    // The view's own size changed (the window resized, full screen, the bars shown or hidden).
    void resized();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Each badge drawn once when it changes: pictures change 25 times a
    // second, and a badge's text laid out at each of their updates costs.
    struct DrawnBadge
    {
        SlotBadge badge;
        QPixmap pixmap;
        QSizeF size; // viewport pixels
        QRectF lastBox; // where it was last drawn
    };

    void repaintBadge(const QRectF& box);
    // Unclipped by the viewport: the size the picture is shown at.
    QRectF wholePictureOnScreen(int slot) const;
    DrawnBadge drawn(const SlotBadge& badge) const;
    // The boxes of the marks' labels, in viewport pixels.
    QList<QRectF> labelsOnScreen() const;
    // The part of the slot's picture on the screen, in viewport pixels.
    QRectF pictureOnScreen(int slot) const;
    // Viewport pixels that opaque live pictures paint over whole.
    QRegion coveredByPictures() const;

    PictureLocator locate;
    std::function<bool()> plainWheelZooms;
    std::function<QString(int)> badgeToolTip;
    QMap<int, DrawnBadge> badges;
};
