// Turning the corner points the calibration tests write down into the records
// the calibration code takes, and back.
#pragma once

#include "CornerRecord.h"

#include <QHash>
#include <QList>
#include <QPointF>

namespace cornertest {

// Records of bare points, with no placed corner behind them.
inline QList<CornerRecord> records(const QList<QPointF>& points)
{
    QList<CornerRecord> list;
    for (const QPointF& p : points)
        list.append(CornerRecord{p, noCorner});
    return list;
}

// Stands in for the screen: where each placed corner lies now, in scene
// coordinates; an id it does not hold is a corner deleted meanwhile.
struct Places
{
    QHash<CornerId, QPointF> at;

    CornerPlaces lookup() const
    {
        return [this](CornerId id) -> std::optional<QPointF> {
            const auto found = at.find(id);
            if (found == at.end())
                return std::nullopt;
            return *found;
        };
    }
};

inline QList<QPointF> pointsOf(const QList<CornerRecord>& list)
{
    QList<QPointF> points;
    for (const CornerRecord& r : list)
        points.append(r.point);
    return points;
}

} // namespace cornertest
