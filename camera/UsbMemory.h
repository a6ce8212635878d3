// The kernel's memory for USB transfers (usbfs) against what the USB3
// cameras' streams keep queued: four 2560 x 1440 streams need far more than
// the 16 MB a kernel allows by default, and then frames simply stop coming.
#pragma once

#include <QString>
#include <QVector>

namespace UsbMemory {

inline const QString parameterFile = QStringLiteral("/sys/module/usbcore/parameters/usbfs_memory_mb");

struct Stream
{
    qint64 bufferBytes = 0;
    int buffers = 0;
};

// Megabytes (of 2^20 bytes, as the kernel counts) the streams keep queued, rounded up.
qint64 neededMb(const QVector<Stream>& streams);

// The kernel's limit in megabytes as `file` states it; 0 means none, and -1
// that the file cannot be read or holds no number.
qint64 limitMb(const QString& file);

// The streams of those `devices` attached by USB3, in library `format`.
QVector<Stream> usb3Streams(const QVector<int>& devices, int format);

// What the operator reads when the limit is below the need, with the figure
// and how to raise it; empty when there is enough, no limit or no knowing.
QString shortage(qint64 limitMb, qint64 neededMb);

// The three together.
QString check(const QVector<int>& devices, int format, const QString& file);

// The check at start over the cameras in use, logged when memory is short;
// reads the kernel's file unless a test has named another.
QString checkAtStart(const QVector<int>& devices, bool colour);
void useParameterFile(const QString& file);

} // namespace UsbMemory
