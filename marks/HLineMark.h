// A line across the whole scene at one height, labelled with that height.
#pragma once

#include "PointMark.h"

#include <memory>

class HLineMark : public PointMark
{
public:
    explicit HLineMark(MarkHost* scene);

    static std::unique_ptr<HLineMark> fromLine(const MarkLine& line, MarkHost* scene);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void nudge(double dx, double dy) override;
    QString toLine() const override;

    MarkLabel caption() const override;
    QPainterPath outline() const override;
};
