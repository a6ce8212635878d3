// A line down the whole scene at one abscissa, labelled with that abscissa.
#pragma once

#include "PointMark.h"

#include <memory>

class VLineMark : public PointMark
{
public:
    explicit VLineMark(MarkHost* scene);

    static std::unique_ptr<VLineMark> fromLine(const MarkLine& line, MarkHost* scene);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void nudge(double dx, double dy) override;
    QString toLine() const override;

    MarkLabel caption() const override;
    QPainterPath outline() const override;
};
