#include "CaptureThread.h"

#include "FrameBounds.h"
#include "ImageConversion.h"
#include "SettingKeys.h"
#include "korvid2.h"

#include <QDateTime>
#include <QDebug>
#include <QImageReader>
#include <QSettings>

#include <cstring>
#include <new>

namespace {

quint64 nowMs() { return static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()); }

// How long a refused camera or file is left alone before it is asked again.
constexpr unsigned long refusedPauseMs = 100;

} // namespace

CaptureThread::CaptureThread(QObject* owner)
    : QThread(owner)
{
}

void CaptureThread::startCapture() { flags.fetch_or(Running); }

void CaptureThread::pauseCapture() { flags.fetch_and(~unsigned(Running)); }

void CaptureThread::stopCapture() { flags.store(QuitRequested); }

bool CaptureThread::isCapturing() const { return flags.load() & Running; }

bool CaptureThread::quitRequested() const { return flags.load() & QuitRequested; }

QSize CaptureThread::frameSize() const
{
    if (demoMode)
        return QImageReader(demoFileName()).size();
    int width = 0, height = 0;
    if (CameraGetImageSize(deviceIndex, &width, &height) != KORVID2_OK)
        return QSize();
    return QSize(width, height);
}

QString CaptureThread::demoFileName() const { return QString::number(slotIndex) + ".jpg"; }

void CaptureThread::refuse(const QString& reason)
{
    if (reason != refusalTold) {
        refusalTold = reason;
        emit frameRefused(slotIndex, reason);
    }
    msleep(refusedPauseMs);
}

bool CaptureThread::readColourSetting() const
{
    // A store of our own: QSettings objects are not shared across threads.
    QSettings store(settingsFile, QSettings::IniFormat);
    store.setIniCodec("UTF-8");
    return readSetting(store, Keys::colour) != 0;
}

void CaptureThread::run()
{
    qDebug() << "thread run" << deviceIndex;
    const bool colour = readColourSetting();
    const int libraryFormat = colour ? KORVID2_FORMAT_RGB24 : KORVID2_FORMAT_GREY8;
    const QImage::Format format = colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8;

    for (;;) {
        if (isCapturing()) {
            if (demoMode) {
                deliverDemoFrame(format);
            } else if (!deliverCameraFrame(libraryFormat, format)) {
                break;
            }
        } else {
            msleep(1);
        }
        if (quitRequested()) {
            qDebug() << "term thread" << deviceIndex;
            break;
        }
    }
    qDebug() << "exit capture";
}

void CaptureThread::deliverDemoFrame(QImage::Format format)
{
    const quint64 timestamp = nowMs();
    QImageReader reader(demoFileName());
    // The header is checked first so that a huge picture is never decoded.
    const QSize announced = reader.size();
    if (announced.isValid() && !FrameBounds::accepts(announced))
        return refuse(tr("Camera %1: %2").arg(slotIndex).arg(FrameBounds::refusal(announced)));
    const QImage file = ImageConversion::converted(reader.read(), format);
    if (!file.isNull() && !FrameBounds::accepts(file.size()))
        return refuse(tr("Camera %1: %2").arg(slotIndex).arg(FrameBounds::refusal(file.size())));
    const qsizetype bytes = file.isNull() ? 0 : qsizetype(file.bytesPerLine()) * file.height();
    auto* buffer = new (std::nothrow) unsigned char[bytes];
    if (!buffer)
        return refuse(noMemoryMessage(file.size()));
    QImage frame;
    if (bytes > 0) {
        std::memcpy(buffer, file.constBits(), bytes);
        frame = QImage(buffer, file.width(), file.height(), file.bytesPerLine(), format);
    }
    refusalTold.clear();
    emit captured(slotIndex, frame, buffer, timestamp);
    msleep(200);
}

bool CaptureThread::deliverCameraFrame(int libraryFormat, QImage::Format format)
{
    int width = 0, height = 0, size = 0;
    if (CameraGetImageSize(deviceIndex, &width, &height) != KORVID2_OK || width <= 0 || height <= 0) {
        msleep(1);
        return true;
    }
    if (!FrameBounds::accepts(width, height)) {
        refuse(tr("Camera %1: %2").arg(slotIndex).arg(FrameBounds::refusal(width, height)));
        return true;
    }
    CameraGetImageBufferSize(deviceIndex, &size, libraryFormat);
    const int channels = libraryFormat == KORVID2_FORMAT_RGB24 ? 3 : 1;
    // Rows are padded, so the row length is what the library's buffer size says.
    const int stride = size / height;
    // The size may change between these calls and the query (a resolution
    // switch); a buffer that cannot hold the frame it describes is never wrapped.
    if (stride < width * channels) {
        msleep(1);
        return true;
    }
    auto* buffer = new (std::nothrow) unsigned char[size];
    if (!buffer) {
        refuse(noMemoryMessage(QSize(width, height)));
        return true;
    }
    int filled = size;
    if (CameraQueryImage(deviceIndex, buffer, &filled, libraryFormat) != KORVID2_OK || filled < stride * height) {
        delete[] buffer;
        msleep(1); // a lost camera fails at once: do not spin
        return true;
    }
    if (quitRequested()) {
        delete[] buffer;
        return false;
    }
    const quint64 timestamp = nowMs();
    refusalTold.clear();
    emit captured(slotIndex, QImage(buffer, width, height, stride, format), buffer, timestamp);
    return true;
}

QString CaptureThread::noMemoryMessage(QSize frame) const
{
    return tr("Camera %1: there is not enough memory for a frame of %2 x %3 pixels.")
        .arg(slotIndex)
        .arg(frame.width())
        .arg(frame.height());
}
