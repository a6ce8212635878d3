// What a mark asks of the scene that holds it: the area it may span, the
// view's zoom, the unit its labels measure in, and a repaint. Marks know the
// scene through this alone.
#pragma once

#include <QSizeF>

class MarkHost
{
public:
    // The scene's width and height as the marks see them.
    virtual QSizeF markArea() const = 0;
    virtual double zoom() const = 0;
    // Label units per scene pixel.
    virtual double unitScale() const = 0;
    // 0 pixels, 1 millimetres, otherwise micrometres.
    virtual int unit() const = 0;
    virtual void repaintMarks() = 0;

protected:
    ~MarkHost() = default;
};
