// A mark's caption: its label lines at a constant size on the screen, on a
// halo box that keeps them readable over any picture. It is a child of its
// mark that ignores the view's scale, placed at the label's anchor, so it is
// never cut off by the mark's own bounds.
#pragma once

#include "MarkLabel.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QRectF>
#include <QStringList>

class MarkCaption : public QGraphicsItem
{
public:
    explicit MarkCaption(QGraphicsItem* mark);

    // Shows the label's lines in `box` (screen pixels relative to the anchor).
    void show(const MarkLabel& label, const QRectF& box, const QColor& ink, const QFont& font);
    // Shows nothing until the next show().
    void clear();

    QStringList lines() const { return shownLines; }

    QRectF boundingRect() const override { return frame; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The size of the box the lines take on the screen, its margin included.
    static QSizeF boxSize(const QStringList& lines, const QFont& font);
    // A box of that size whose `pinned` corner or edge lies at `offset`.
    static QRectF pinnedBox(QPointF offset, Qt::Alignment pinned, QSizeF size);
    // Dark behind light colours and light behind dark ones, a little transparent.
    static QColor haloFor(const QColor& ink);

private:
    QRectF frame;
    QStringList shownLines;
    QColor textColour;
    QFont typeface;
};
