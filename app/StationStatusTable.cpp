#include "StationStatusTable.h"

namespace {

QString number(std::uint64_t count) { return QString::number(qulonglong(count)); }

} // namespace

QStringList StationStatusTable::headers()
{
    return {tr("Camera"),         tr("Frames delivered"), tr("Dropped: too old"), tr("Dropped: display behind"),
            tr("Failed queries"), tr("Times lost"),       tr("Times reopened")};
}

QStringList StationStatusTable::row(int slot, const StreamCounts& counts)
{
    return {QString::number(slot),        number(counts.delivered), number(counts.tooOld),
            number(counts.displayBehind), number(counts.failedQueries), number(counts.lost),
            number(counts.reopened)};
}

QString StationStatusTable::text(const std::vector<StreamCounts>& cameras)
{
    QStringList lines{headers().join('\t')};
    for (std::size_t slot = 0; slot < cameras.size(); ++slot)
        lines << row(int(slot), cameras[slot]).join('\t');
    return lines.join('\n') + '\n';
}

QString StationStatusTable::toolTip(int slot, const StreamCounts& counts)
{
    const QStringList names = headers();
    const QStringList cells = row(slot, counts);
    QStringList lines;
    for (int column = 0; column < names.size(); ++column)
        lines << names[column] + ": " + cells[column];
    return lines.join('\n');
}

QString StationStatusTable::logLine(int slot, const StreamCounts& counts)
{
    return QString("camera %1: %2 frames delivered, dropped %3 too old and %4 with the display behind, "
                   "%5 failed queries, lost %6 times, reopened %7 times")
        .arg(slot)
        .arg(number(counts.delivered), number(counts.tooOld), number(counts.displayBehind),
             number(counts.failedQueries), number(counts.lost), number(counts.reopened));
}
