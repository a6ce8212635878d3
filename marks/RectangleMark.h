// A rectangle labelled with its size and the position of its first corner.
#pragma once

#include "BoxMark.h"

#include <memory>

class RectangleMark : public BoxMark
{
public:
    explicit RectangleMark(MarkHost* scene);

    static std::unique_ptr<RectangleMark> fromLine(const MarkLine& line, MarkHost* scene);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QString toLine() const override;

    MarkLabel caption() const override;
    QPainterPath outline() const override;
    // A corner dragged past the other one: the first corner is the top-left one again.
    void finishEdit() override;

protected:
    void completeCorners() override;
    QPainterPath unturnedOutline() const override;
};
