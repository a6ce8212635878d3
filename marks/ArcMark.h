// The angle between two arms from a common vertex, drawn as an arc and labelled in degrees.
#pragma once

#include "ThreePointMark.h"

#include <memory>

class ArcMark : public ThreePointMark
{
public:
    struct Angles
    {
        bool defined;  // false when an arm has no length
        float arm1;    // direction of arm 1, degrees counter-clockwise from the +x axis
        float arm2;
        int start;     // sixteenths of a degree (rounded), as QPainter::drawArc takes them
        int span;      // from arm 1 to arm 2 the short way round
        float value;   // the angle between the arms, degrees
    };

    // The radius of the arc that shows the angle, screen pixels.
    static constexpr double indicatorRadius = 24;

    explicit ArcMark(MarkHost* scene);

    static std::unique_ptr<ArcMark> fromLine(const MarkLine& line, MarkHost* scene);
    static Angles anglesFor(QPointF vertex, QPointF arm1, QPointF arm2);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString toLine() const override;

    // Inside the angle, beyond the arc; empty until both arms are placed and
    // while the angle is not defined.
    MarkLabel caption() const override;
    QPainterPath outline() const override;

    QPointF vertex() const { return points[0]; }
    QPointF arm1() const { return points[1]; }
    QPointF arm2() const { return points[2]; }
    Angles angles() const;
};
