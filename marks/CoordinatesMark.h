// The cross-hair that marks one point: the calibration corner mark. It is
// drawn at the same size on the screen whatever the zoom, light on a dark
// rim so that it stands out on light and dark cells alike, and open in the
// middle so that the crossing under it stays visible.
#pragma once

#include "PointMark.h"

#include <memory>

class CoordinatesMark : public PointMark
{
public:
    explicit CoordinatesMark(MarkHost* scene);

    static std::unique_ptr<CoordinatesMark> fromLine(const MarkLine& line, MarkHost* scene);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void trackPoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;
    QString toLine() const override;

    // The diamond's four sides, then the four arms (up, down, left, right),
    // for a painter that draws `devicePixels` per scene pixel.
    QVector<QLineF> strokes(double devicePixels) const;

private:
    void updateWholeArea();
};
