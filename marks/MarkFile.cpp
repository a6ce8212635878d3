#include "MarkFile.h"

#include "Mark.h"
#include "MarkKinds.h"
#include "MarkLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>


namespace MarkFile {

QString path(int index)
{
    return QStringLiteral("mark%1.txt").arg(index);
}

std::unique_ptr<Mark> markFromLine(const QString& line, MarkHost* scene)
{
    const MarkLine fields = MarkLine::parse(line);
    const MarkKind* kind = MarkKinds::ofTypeWord(fields.typeWord());
    return kind ? kind->read(fields, scene) : nullptr;
}

QString partlyLoadedText(const QString& file)
{
    return QCoreApplication::translate("MarkFile",
                                       "%1 holds more than %2 marks: the first %2 are shown, the rest stay in the file.")
        .arg(QDir::toNativeSeparators(file))
        .arg(maxMarks);
}

bool readLine(QIODevice& device, QString& line)
{
    if (device.atEnd())
        return false;
    QByteArray bytes = device.readLine();
    if (bytes.isEmpty())
        return false; // a read error: even an empty line brings its line end
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = QString::fromLatin1(bytes);
    return true;
}

QStringList readLines(QIODevice& device)
{
    QStringList lines;
    QString line;
    while (readLine(device, line))
        lines << line;
    return lines;
}

bool write(QIODevice& device, const QList<Mark*>& marks)
{
    for (const Mark* mark : marks) {
        if (!mark->isEnabled())
            continue;
        const QByteArray line = mark->toLine().toLatin1() + "\r\n";
        if (device.write(line) != line.size())
            return false;
    }
    return true;
}

} // namespace MarkFile
