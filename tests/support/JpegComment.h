// The text of a JPEG file's COM segments, found by walking its segments up
// to the start of the scan, so that tests read what any other reader would.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray jpegComment(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QByteArray comment;
    for (int at = 2; at + 4 <= bytes.size() && uchar(bytes[at]) == 0xff;) {
        const uchar marker = uchar(bytes[at + 1]);
        const int length = (uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]);
        if (marker == 0xfe)
            comment += bytes.mid(at + 4, length - 2);
        if (marker == 0xda)
            break;
        at += 2 + length;
    }
    return comment;
}
