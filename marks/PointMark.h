// A mark fixed by one point: the horizontal and vertical lines and the corner
// mark. They share how the point is placed.
#pragma once

#include "Mark.h"

class PointMark : public Mark
{
public:
    explicit PointMark(MarkHost* scene);

    bool placePoint(QGraphicsSceneMouseEvent* event) override;

    // Scene coordinates.
    QPointF point() const { return where; }
    void setPoint(QPointF point);

protected:
    // The common fields, the separator and the point.
    QString pointLine(const QString& typeWord) const;

    QPointF where;
};
