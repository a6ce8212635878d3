#include "CommandFramer.h"

namespace {

bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

} // namespace

QVector<CommandFramer::Line> CommandFramer::feed(const QByteArray& bytes)
{
    QVector<Line> lines;
    for (const char byte : bytes) {
        if (isLineEnd(byte)) {
            if (!discarding && !pending.isEmpty())
                lines.append({Line::Kind::Command, pending});
            pending.clear();
            discarding = false;
        } else if (!discarding) {
            pending.append(byte);
            if (pending.size() > maxLineLength) {
                lines.append({Line::Kind::Overlong, QByteArray()});
                pending.clear();
                discarding = true;
            }
        }
    }
    return lines;
}

QByteArray CommandFramer::takePending()
{
    QByteArray line;
    line.swap(pending);
    discarding = false;
    return line;
}
