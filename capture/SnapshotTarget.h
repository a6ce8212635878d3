#pragma once

#include <QByteArray>
#include <QString>

// Where one snapshot goes and how it is encoded.
struct SnapshotTarget
{
    QString path;
    // As QImageWriter names it ("bmp", "jpg", "png"); empty for a file type
    // the settings do not know, which is reported as a failure.
    QByteArray format;
    // 0 to 100 as configured; for PNG it sets the compression the way Qt's
    // PNG writer maps it.
    int quality = 75;
    // Every camera picture is grey: the snapshot is rendered and written as
    // 8-bit grey, a quarter of the memory and less to encode. Coloured marks
    // and overlays are burnt in as the grey of their colours.
    bool grey = false;
};
