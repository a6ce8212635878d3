// A closed polygon of at most `capacity` points, labelled with its area.
#pragma once

#include "Mark.h"

#include <array>
#include <memory>

class PolygonMark : public Mark
{
public:
    static constexpr int capacity = 50;

    explicit PolygonMark(MarkHost* scene);

    // No mark for a count below 1 or above the capacity, or too few coordinates.
    static std::unique_ptr<PolygonMark> fromLine(const MarkLine& line, MarkHost* scene);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Each press adds a point (none past the capacity); a middle-button press
    // adds the last one and closes the polygon.
    bool placePoint(QGraphicsSceneMouseEvent* event) override;
    void trackPoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;
    QString toLine() const override;

    int count() const { return used; }
    QPointF point(int index) const { return points[index]; }
    bool hasPreview() const { return preview; }
    int state() const { return creationState; }
    // In scene pixels squared.
    double area() const;
    // Empty until the polygon is closed.
    QVector<MarkLabel> labels() const;

private:
    void append(QPointF point);
    QPointF labelPoint() const;

    std::array<QPointF, capacity> points;
    int used = 0;
    bool preview = false; // points[used] is a rubber-band point to the mouse
    int creationState = 0;
};
