// A mark spanned by two corners and turned by `angle` about their centre:
// the rectangle and the ellipse.
#pragma once

#include "Mark.h"

#include <QTransform>

class BoxMark : public Mark
{
public:
    explicit BoxMark(MarkHost* scene);

    QRectF boundingRect() const override;

    bool placePoint(QGraphicsSceneMouseEvent* event) override;
    void trackPoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;

    QVector<QPointF> definingPoints() const override;
    void setDefiningPoints(const QVector<QPointF>& points) override;
    // At the corners as drawn, turned with the box.
    QVector<QPointF> handles() const override;
    // The opposite corner stays where it is drawn.
    void moveHandle(int index, QPointF to) override;

    QPointF corner1() const { return first; }
    QPointF corner2() const { return second; }
    int state() const { return creationState; }

protected:
    // Called when the second corner is placed.
    virtual void completeCorners();
    // The turn by `angle` about the centre of the corners.
    QTransform rotation() const;
    void rotatePainter(QPainter* painter) const;
    // The drawn shape before the turn.
    virtual QPainterPath unturnedOutline() const = 0;
    QPainterPath turnedOutline() const;
    QStringList sizeLines() const;
    // Above the top-left corner, turned with the box.
    MarkLabel boxCaption(const QStringList& lines) const;
    QString boxLine(const QString& typeWord) const;
    // False when the line has too few fields.
    bool readBoxLine(const MarkLine& line);

    QPointF first;
    QPointF second;
    int creationState = 0;
};
