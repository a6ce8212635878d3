#include "MarkFile.h"

#include "Mark.h"
#include "MarkKinds.h"
#include "MarkLine.h"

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

QStringList readLines(QIODevice& device)
{
    QStringList lines;
    while (!device.atEnd()) {
        QByteArray line = device.readLine();
        if (line.isEmpty())
            break; // a read error: even an empty line brings its line end
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLatin1(line);
    }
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
