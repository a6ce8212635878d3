#pragma once

#include "SlotBadge.h"

#include <QGraphicsView>
#include <QMap>

#include <functional>

// The main window's view of the scene. Over the pictures it draws each
// slot's badge at the picture's visible top-left corner, at a fixed size on
// the screen; the badges are the view's, never the scene's, so a snapshot
// rendered from the scene never shows them.
class LiveView : public QGraphicsView
{
    Q_OBJECT

public:
    // The scene rectangle of a slot's picture; empty while the slot shows none.
    using PictureLocator = std::function<QRectF(int slot)>;

    explicit LiveView(QWidget* parent = nullptr);

    void setPictureLocator(PictureLocator locator);
    void setBadge(int slot, SlotBadge::State state);
    void clearBadge(int slot) { setBadge(slot, SlotBadge::State::None); }
    SlotBadge badge(int slot) const;
    // Where the slot's badge is drawn, in viewport pixels; empty when it is not.
    QRectF badgeBox(int slot) const;

    // What a state is called in the current language: call while the translator is installed.
    void retranslate();
    QString stateText(SlotBadge::State state) const;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void repaintBadges();

    PictureLocator locate;
    QMap<int, SlotBadge::State> states;
    QString noSignalText;
    bool drawingWhole = false;
    ViewportUpdateMode updateModeWithoutBadges = MinimalViewportUpdate;
};
