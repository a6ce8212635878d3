#pragma once

#include "SnapshotRecord.h"

#include <QByteArray>
#include <QString>

// The snapshot folder's log, "snapshots.csv": a header line, then one line
// for every snapshot asked for, whatever became of it. Lines are only ever
// appended, each with one write, and quoted as RFC 4180 says, so a
// spreadsheet reads the file while the station adds to it.
namespace SnapshotLog {

enum class Result { Written, Failed, Dropped };

struct Entry
{
    SnapshotRecord record;
    QString fileName; // the file's name without its folder
    Result result = Result::Written;
    QString reason;   // why it failed or was dropped
    double encodeMs = 0;
};

QString fileName();

// "time,file,trigger,barcode,result,reason,encode_ms" and CRLF.
QByteArray header();
// One line of `entry`, CRLF-terminated.
QByteArray line(const Entry& entry);
// A field quoted when it holds a comma, a quote or a line break.
QByteArray field(const QString& text);

// Appends `entry` to the log in `folder`, the header first when the log is
// new. Empty on success, else why it failed.
QString append(const QString& folder, const Entry& entry);

} // namespace SnapshotLog
