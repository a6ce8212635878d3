#pragma once

#include "SnapshotRecord.h"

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
    // Every camera picture is grey. A picture handed over is then written as
    // 8-bit grey; a snapshot of the scene only when nothing but the camera
    // pictures is visible in it, so that marks and overlays keep their colours.
    bool grey = false;
    // Written into JPEG and PNG files and into the folder's log.
    SnapshotRecord record;
};
