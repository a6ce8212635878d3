// An ellipse inscribed in the rectangle of two corners, labelled with its size.
#pragma once

#include "BoxMark.h"

#include <memory>

class EllipseMark : public BoxMark
{
public:
    explicit EllipseMark(MarkHost* scene);

    static std::unique_ptr<EllipseMark> fromLine(const MarkLine& line, MarkHost* scene);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QString toLine() const override;

    QVector<MarkLabel> labels() const;
};
