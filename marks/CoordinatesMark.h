// The cross-hair that marks one point: the calibration corner mark.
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

    // The diamond's four sides, then the vertical and the horizontal stroke.
    QVector<QLineF> strokes() const;

private:
    void updateWholeArea();
};
