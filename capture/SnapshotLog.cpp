#include "SnapshotLog.h"

#include <QDir>
#include <QFile>
#include <QByteArrayList>

namespace SnapshotLog {
namespace {

QString resultName(Result result)
{
    switch (result) {
    case Result::Written:
        return QStringLiteral("written");
    case Result::Failed:
        return QStringLiteral("failed");
    case Result::Dropped:
        return QStringLiteral("dropped");
    }
    return QString();
}

} // namespace

QString fileName() { return QStringLiteral("snapshots.csv"); }

QByteArray header() { return "time,file,trigger,barcode,result,reason,encode_ms\r\n"; }

QByteArray field(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray line(const Entry& entry)
{
    const QByteArrayList fields{field(entry.record.timeText()),
                                   field(entry.fileName),
                                   field(triggerName(entry.record.trigger)),
                                   field(entry.record.barcode),
                                   field(resultName(entry.result)),
                                   field(entry.reason),
                                   QByteArray::number(entry.encodeMs, 'f', 1)};
    return fields.join(',') + "\r\n";
}

QString append(const QString& folder, const Entry& entry)
{
    // Unbuffered and appending: each line reaches the file in one write at
    // its end, so lines of two writers never interleave.
    QFile log(QDir(folder).filePath(fileName()));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return log.errorString();
    const QByteArray text = (log.size() == 0 ? header() : QByteArray()) + line(entry);
    if (log.write(text) != text.size())
        return log.errorString();
    return QString();
}

} // namespace SnapshotLog
