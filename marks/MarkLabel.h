// What a mark's caption says and where it sits: lines of text beside one
// point of the mark. The text keeps its size on the screen at every zoom, so
// its offset from that point is given in screen pixels.
#pragma once

#include <QPointF>
#include <QStringList>
#include <Qt>

struct MarkLabel
{
    QPointF anchor;       // scene coordinates
    QPointF offset;       // screen pixels from the anchor to the pinned corner of the text box
    Qt::Alignment pinned; // which corner or edge of the box sits there
    QStringList lines;

    bool isEmpty() const { return lines.isEmpty(); }
};
