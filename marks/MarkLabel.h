// One measurement label: its text and the box it is laid out in, in the
// painter's label frame (scene coordinates multiplied by the zoom).
#pragma once

#include <QRectF>
#include <QString>

struct MarkLabel
{
    QRectF box;
    QString text;
    int flags;
};
