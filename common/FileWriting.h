// Writing a file so that a failure says its real reason. Qt takes a short
// write (the disk filled, a size limit was reached) for success without a
// reason ("Unknown error"), and a buffered QSaveFile may even commit a file
// cut short; these write unbuffered and ask again for what was left.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace FileWriting {

// Writes all of `bytes` to `file`, which is best opened Unbuffered. Why it
// could not, empty once all is written.
QString writeWhole(QFileDevice& file, const QByteArray& bytes);

// Replaces the file at `path` with `bytes` as a whole: written aside and put
// in place, so a failure keeps the old file; with `directFallback`, written
// in place where the folder takes no file beside it. Why it failed, empty
// when the file holds `bytes`.
QString save(const QString& path, const QByteArray& bytes, bool directFallback = false);

// The log's line for a save that failed.
void logFailure(const QString& what, const QString& path, const QString& reason);

} // namespace FileWriting
