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

// The most marks one file brings into the scene. Each mark is an item of its
// own: a file of a million lines took gigabytes and half a minute to close.
constexpr int maxMarks = 10000;

// "mark<index>.txt" in the working directory.
QString path(int index);

// What the status line says when a file held more marks than are loaded.
QString partlyLoadedText(const QString& file);

// The mark a line describes; none for "Text" lines, unknown type words and
// lines with too few fields.
std::unique_ptr<Mark> markFromLine(const QString& line, MarkHost* scene);

// The next line of the device, decoded as Latin-1, without its line end;
// false at the end or on a read error.
bool readLine(QIODevice& device, QString& line);
// Every line of the device, as readLine() gives them.
QStringList readLines(QIODevice& device);

// Writes the line of every enabled mark, in list order. False when a write failed.
bool write(QIODevice& device, const QList<Mark*>& marks);

} // namespace MarkFile
