#include "UsbMemory.h"

#include "korvid2.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

namespace UsbMemory {
namespace {

QString& parameterFileInUse()
{
    static QString file = parameterFile;
    return file;
}

} // namespace

qint64 neededMb(const QVector<Stream>& streams)
{
    constexpr qint64 mb = qint64(1) << 20;
    qint64 bytes = 0;
    for (const Stream& stream : streams)
        bytes += std::max<qint64>(0, stream.bufferBytes) * std::max(0, stream.buffers);
    return (bytes + mb - 1) / mb;
}

qint64 limitMb(const QString& file)
{
    QFile parameter(file);
    if (!parameter.open(QIODevice::ReadOnly))
        return -1;
    bool isNumber = false;
    const qint64 limit = parameter.read(64).trimmed().toLongLong(&isNumber);
    return isNumber && limit >= 0 ? limit : -1;
}

QVector<Stream> usb3Streams(const QVector<int>& devices, int format)
{
    QVector<Stream> streams;
    for (const int device : devices) {
        int link = KORVID2_LINK_OTHER;
        Stream stream;
        if (CameraGetLinkType(device, &link) != KORVID2_OK || link != KORVID2_LINK_USB3)
            continue;
        int bytes = 0;
        if (CameraGetStreamBuffers(device, &bytes, &stream.buffers, format) == KORVID2_OK) {
            stream.bufferBytes = bytes;
            streams << stream;
        }
    }
    return streams;
}

QString shortage(qint64 limitMb, qint64 neededMb)
{
    if (limitMb <= 0 || neededMb <= limitMb)
        return {};
    return QCoreApplication::translate("UsbMemory",
                                       "USB buffer memory is %1 MB, the USB3 cameras need %2 MB: frames will be lost. "
                                       "Raise it with \"echo %2 | sudo tee %3\", and for good with "
                                       "usbcore.usbfs_memory_mb=%2 on the kernel command line.")
        .arg(limitMb)
        .arg(neededMb)
        .arg(parameterFile);
}

QString check(const QVector<int>& devices, int format, const QString& file)
{
    const QVector<Stream> streams = usb3Streams(devices, format);
    if (streams.isEmpty())
        return {};
    return shortage(limitMb(file), neededMb(streams));
}

QString checkAtStart(const QVector<int>& devices, bool colour)
{
    const QString message =
        check(devices, colour ? KORVID2_FORMAT_RGB24 : KORVID2_FORMAT_GREY8, parameterFileInUse());
    if (!message.isEmpty())
        qWarning().noquote() << message;
    return message;
}

void useParameterFile(const QString& file) { parameterFileInUse() = file; }

} // namespace UsbMemory
