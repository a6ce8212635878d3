// The circle through three points, labelled with its centre and radius.
#pragma once

#include "ThreePointMark.h"

#include <memory>

class CircleMark : public ThreePointMark
{
public:
    struct Circle
    {
        bool defined; // false for collinear or coincident points
        QPointF centre;
        double radius;
    };

    explicit CircleMark(MarkHost* scene);

    static std::unique_ptr<CircleMark> fromLine(const MarkLine& line, MarkHost* scene);
    static Circle circleThrough(QPointF p0, QPointF p1, QPointF p2);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QString toLine() const override;

    // Empty while the circle is not defined.
    MarkLabel caption() const override;
    QPainterPath outline() const override;

    QPointF p0() const { return points[0]; }
    QPointF p1() const { return points[1]; }
    QPointF p2() const { return points[2]; }
    Circle circle() const;
};
