#pragma once

#include "SeamMeasure.h"
#include "SnapshotRecord.h"

#include <QList>

struct Station;

// The record of a snapshot taken now: the station's cameras, whether the
// pictures are rectified and how well the last calibration's seams joined
// (none after a start, until the next calibration is run).
namespace SnapshotRecords {

SnapshotRecord make(const Station& station, SnapshotTrigger trigger, const QString& barcode, bool calibrated,
                    const QList<SeamFigure>& seams);

// "0-1 0.4 px, 1-2 not measured".
QString seamsText(const QList<SeamFigure>& seams);

} // namespace SnapshotRecords
