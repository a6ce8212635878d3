// A mark placed by three presses (a circle through three points, an angle
// between two arms): the placing, moving and line format are the same for both.
#pragma once

#include "Mark.h"

class ThreePointMark : public Mark
{
public:
    // secondPress: the point that the second press places; the first press
    // places the other one of the first two, the third press point 2.
    ThreePointMark(MarkHost* scene, int secondPress);

    QRectF boundingRect() const override;

    bool placePoint(QGraphicsSceneMouseEvent* event) override;
    void trackPoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;

    QVector<QPointF> definingPoints() const override;
    void setDefiningPoints(const QVector<QPointF>& points) override;

    int state() const { return creationState; }

protected:
    // The fields a line needs: the name, the header and the three points.
    static constexpr int lineFieldCount = 10;

    // Takes the header and the points of a line of lineFieldCount fields or
    // more, as a complete mark.
    void readLine(const MarkLine& line);
    QString composeLine(const QString& name) const;
    // Small dots at the points given so far, for a mark still being placed.
    void paintPlacedPoints(QPainter* painter, int count) const;

    QPointF points[3];
    int creationState = 0;

private:
    const int secondPress;
};
