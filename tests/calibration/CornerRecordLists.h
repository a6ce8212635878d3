// Turning the corner points the calibration tests write down into the records
// the calibration code takes, and back.
#pragma once

#include "CornerRecord.h"

#include <QList>
#include <QPointF>

namespace cornertest {

// Records of bare points, with no mark behind them.
inline QList<CornerRecord> records(const QList<QPointF>& points)
{
    QList<CornerRecord> list;
    for (const QPointF& p : points)
        list.append(CornerRecord{p, nullptr});
    return list;
}

inline QList<QPointF> pointsOf(const QList<CornerRecord>& list)
{
    QList<QPointF> points;
    for (const CornerRecord& r : list)
        points.append(r.point);
    return points;
}

} // namespace cornertest
