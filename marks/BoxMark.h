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

    QPointF corner1() const { return first; }
    QPointF corner2() const { return second; }
    int state() const { return creationState; }

protected:
    // Called when the second corner is placed.
    virtual void completeCorners();
    // The turn by `angle` about the centre of the corners.
    QTransform rotation() const;
    void rotatePainter(QPainter* painter) const;
    MarkLabel sizeLabel() const;
    QString boxLine(const QString& typeWord) const;
    // False when the line has too few fields.
    bool readBoxLine(const MarkLine& line);

    QPointF first;
    QPointF second;
    int creationState = 0;
};
