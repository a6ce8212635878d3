#pragma once

#include <QPointF>

// One camera picture's scene position and the slot it belongs to.
struct ImagePos
{
    QPointF pos;
    int id = 0;
};
