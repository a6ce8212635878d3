#include "MarkFile.h"

#include "ArcMark.h"
#include "CircleMark.h"
#include "CoordinatesMark.h"
#include "EllipseMark.h"
#include "HLineMark.h"
#include "LineMark.h"
#include "MarkLine.h"
#include "PolygonMark.h"
#include "RectangleMark.h"
#include "VLineMark.h"

#include <QIODevice>

#include <functional>
#include <map>

namespace MarkFile {

QString path(int index)
{
    return QStringLiteral("mark%1.txt").arg(index);
}

std::unique_ptr<Mark> markFromLine(const QString& line, MarkHost* scene)
{
    using Reader = std::function<std::unique_ptr<Mark>(const MarkLine&, MarkHost*)>;
    static const std::map<QString, Reader> readers = {
        {QStringLiteral("HLine"), HLineMark::fromLine},
        {QStringLiteral("VLine"), VLineMark::fromLine},
        {QStringLiteral("Line"), LineMark::fromLine},
        {QStringLiteral("Arc"), ArcMark::fromLine},
        {QStringLiteral("Rectangle"), RectangleMark::fromLine},
        {QStringLiteral("Circle"), CircleMark::fromLine},
        {QStringLiteral("Coordinates"), CoordinatesMark::fromLine},
        {QStringLiteral("Polygon"), PolygonMark::fromLine},
        {QStringLiteral("Ellipse"), EllipseMark::fromLine},
    };
    const MarkLine fields = MarkLine::parse(line);
    const auto reader = readers.find(fields.typeWord());
    if (reader == readers.end())
        return nullptr;
    return reader->second(fields, scene);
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
