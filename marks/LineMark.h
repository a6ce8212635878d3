// A segment labelled with its length.
#pragma once

#include "Mark.h"

#include <memory>

class LineMark : public Mark
{
public:
    explicit LineMark(MarkHost* scene);

    static std::unique_ptr<LineMark> fromLine(const MarkLine& line, MarkHost* scene);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool placePoint(QGraphicsSceneMouseEvent* event) override;
    void trackPoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;
    QString toLine() const override;

    QPointF start() const { return from; }
    QPointF end() const { return to; }
    int state() const { return creationState; }
    // Single precision, as the label shows it.
    double length() const;
    QVector<MarkLabel> labels() const;

private:
    QPointF from;
    QPointF to;
    int creationState = 0;
};
