#include "SnapshotRecords.h"

#include "Station.h"

#include <QStringList>

namespace SnapshotRecords {

QString seamsText(const QList<SeamFigure>& seams)
{
    QStringList parts;
    for (const SeamFigure& seam : seams) {
        const QString figure =
            seam.pixels ? QStringLiteral("%1 px").arg(*seam.pixels, 0, 'f', 1) : QStringLiteral("not measured");
        parts << QStringLiteral("%1-%2 %3").arg(seam.first).arg(seam.second).arg(figure);
    }
    return parts.join(QStringLiteral(", "));
}

SnapshotRecord make(const Station& station, SnapshotTrigger trigger, const QString& barcode, bool calibrated,
                    const QList<SeamFigure>& seams)
{
    SnapshotRecord record;
    record.time = QDateTime::currentDateTime();
    record.trigger = trigger;
    record.barcode = barcode;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        const QString serial = station.demo() ? QString() : station.assignment.serial(slot);
        record.cameras << SnapshotCamera{slot, serial.isEmpty() ? QStringLiteral("demo") : serial};
    }
    record.calibrated = calibrated;
    record.seams = calibrated ? seamsText(seams) : QString();
    record.program = QStringLiteral("Vistrel " VISTREL_VERSION);
    return record;
}

} // namespace SnapshotRecords
