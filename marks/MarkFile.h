// The mark file: one mark per line, each the mark's `toLine` text, in
// Latin-1 with CR LF after every line.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MarkHost;
class Mark;
class QIODevice;

namespace MarkFile {

// "mark<index>.txt" in the working directory.
QString path(int index);

// The mark a line describes; none for "Text" lines, unknown type words and
// lines with too few fields.
std::unique_ptr<Mark> markFromLine(const QString& line, MarkHost* scene);

// Every line of the device, decoded as Latin-1, without its line end.
QStringList readLines(QIODevice& device);

// Writes the line of every enabled mark, in list order. False when a write failed.
bool write(QIODevice& device, const QList<Mark*>& marks);

} // namespace MarkFile
