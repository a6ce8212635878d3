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

    QVector<MarkLabel> labels() const;

protected:
    void completeCorners() override;
};
