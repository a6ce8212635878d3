// The circle through three points, labelled with its centre and radius.
#pragma once

#include "Mark.h"

#include <memory>

class CircleMark : public Mark
{
public:
    struct Circle
    {
        bool defined; // false for collinear or coincident points
        QPointF centre;
        double radius;
    };

    explicit CircleMark(InteractiveScene* scene);

    static std::unique_ptr<CircleMark> fromLine(const MarkLine& line, InteractiveScene* scene);
    static Circle circleThrough(QPointF p0, QPointF p1, QPointF p2);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool placePoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;
    QString toLine() const override;

    QPointF p0() const { return points[0]; }
    QPointF p1() const { return points[1]; }
    QPointF p2() const { return points[2]; }
    int state() const { return creationState; }
    Circle circle() const;
    // Empty while the circle is not defined.
    QVector<MarkLabel> labels() const;

private:
    QPointF points[3];
    int creationState = 0;
};
