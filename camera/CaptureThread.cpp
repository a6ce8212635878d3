#include "CaptureThread.h"

#include "FrameBounds.h"
#include "FramePool.h"
#include "ImageConversion.h"
#include "SettingKeys.h"
#include "SlotAssignment.h"
#include "korvid2.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include <algorithm>
#include <chrono>

namespace {

quint64 nowMs() { return static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()); }

// How long a refused camera or file is left alone before it is asked again.
constexpr unsigned long refusedPauseMs = 100;

// Frames out of the pool at most: the one a picture shows, one on its way and
// the one being filled, and besides them those the frame processor says the
// receiver keeps (the newest while frozen). A receiver that falls behind (a
// snapshot being rendered) would otherwise collect every frame the camera
// makes meanwhile, a gigabyte a second for four colour cameras; the camera's
// frames are left to it until the receiver has caught up. Each buffer is a
// whole frame (11 MB in colour at 2560 x 1440), more than all the screen
// images of a slot. As many spares are kept, so that no frame ever needs
// fresh memory.
constexpr int maxFramesOut = 3;

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CaptureThread::CaptureThread(QObject* owner)
    : QThread(owner)
    , frames(FramePool::create(maxFramesOut))
{
    qRegisterMetaType<CapturedFrame>();
}

void CaptureThread::startCapture() { flags.fetch_or(Running); }

void CaptureThread::pauseCapture() { flags.fetch_and(~unsigned(Running)); }

void CaptureThread::stopCapture() { flags.store(QuitRequested); }

void CaptureThread::setSerialNumber(const QString& serial)
{
    QMutexLocker lock(&serialMutex);
    serialNumber = serial;
}

QString CaptureThread::serial() const
{
    QMutexLocker lock(&serialMutex);
    return serialNumber;
}

void CaptureThread::useCamera(int device, const QString& cameraSerial)
{
    setSerialNumber(cameraSerial);
    deviceIndex = device;
}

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

void CaptureThread::readSettings()
{
    // A store of our own: QSettings objects are not shared across threads.
    QSettings store(settingsFile, QSettings::IniFormat);
    store.setIniCodec("UTF-8");
    colour = readSetting(store, Keys::colour) != 0;
    timeoutMs = readSetting(store, Keys::timeoutMs);
}

void CaptureThread::run()
{
    qDebug() << "thread run" << deviceIndex.load();
    readSettings();
    if (!demoMode && deviceIndex < 0 && watch.markLost(monotonicMs()))
        emit signalLost(slotIndex);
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
            qDebug() << "term thread" << deviceIndex.load();
            break;
        }
    }
    qDebug() << "exit capture";
}

void CaptureThread::deliver(CapturedFrame& frame)
{
    // A frame delivered ends a refusal: the next one is told again.
    refusalTold.clear();
    frame.slot = slotIndex;
    if (frameProcessor)
        frameProcessor->prepare(frame);
    streamHealth.frameDelivered();
    emit captured(frame);
}

// A file that cannot be read delivers nothing: an empty frame would count
// as a picture shown.
void CaptureThread::deliverDemoFrame(QImage::Format format)
{
    const QString path = QDir::current().absoluteFilePath(demoFileName());
    CapturedFrame frame;
    frame.timestamp = nowMs();
    QImageReader reader(path);
    // The header is checked first so that a huge picture is never decoded.
    const QSize announced = reader.size();
    if (announced.isValid() && !FrameBounds::accepts(announced))
        return refuse(tr("Camera %1: %2").arg(slotIndex).arg(FrameBounds::refusal(announced)));
    frame.raw = ImageConversion::converted(reader.read(), format);
    if (!frame.raw.isNull() && !FrameBounds::accepts(frame.raw.size()))
        return refuse(tr("Camera %1: %2").arg(slotIndex).arg(FrameBounds::refusal(frame.raw.size())));
    if (frame.raw.isNull()) {
        if (!demoImageFailed)
            emit demoImageUnreadable(slotIndex, path, QFileInfo::exists(path));
        demoImageFailed = true;
    } else {
        if (demoImageFailed)
            emit signalRestored(slotIndex);
        demoImageFailed = false;
        deliver(frame);
    }
    msleep(200);
}

bool CaptureThread::deliverCameraFrame(int libraryFormat, QImage::Format format)
{
    const int device = deviceIndex;
    if (device < 0) {
        msleep(10); // nothing to ask until the camera joins
        return true;
    }
    int width = 0, height = 0, size = 0;
    const int sized = CameraGetImageSize(device, &width, &height);
    // The camera states its own size: one beyond what the program takes in is
    // refused, and not taken for a lost camera.
    if (sized == KORVID2_OK && width > 0 && height > 0 && !FrameBounds::accepts(width, height)) {
        refuse(tr("Camera %1: %2").arg(slotIndex).arg(FrameBounds::refusal(width, height)));
        return true;
    }
    CameraGetImageBufferSize(device, &size, libraryFormat);
    const int channels = libraryFormat == KORVID2_FORMAT_RGB24 ? 3 : 1;
    // Rows are padded, so the row length is what the library's buffer size says.
    const int stride = height > 0 ? size / height : 0;
    // The size may change between these calls and the query (a resolution
    // switch); a buffer that cannot hold the frame it describes is never wrapped.
    if (width <= 0 || height <= 0 || stride < width * channels) {
        noteFailure(sized != KORVID2_OK ? sized : KORVID2_ERR_DEVICE);
        return true;
    }
    const int kept = frameProcessor ? std::max(0, frameProcessor->framesKept()) : 0;
    if (frames->outstanding() >= maxFramesOut + kept) {
        if (!waitingForWindow)
            streamHealth.displayFellBehind();
        waitingForWindow = true;
        msleep(1);
        return true;
    }
    waitingForWindow = false;
    FramePool::Lease buffer = frames->lease(std::size_t(size));
    int filled = size;
    const int status = buffer.isNull() ? KORVID2_ERR_DEVICE
                                       : CameraQueryImage(device, buffer.data(), &filled, libraryFormat);
    if (status != KORVID2_OK || filled < stride * height) {
        noteFailure(status != KORVID2_OK ? status : KORVID2_ERR_DEVICE);
        return true;
    }
    if (quitRequested())
        return false;
    CapturedFrame frame;
    frame.timestamp = nowMs();
    unsigned long long trigger = 0;
    if (CameraGetFrameTrigger(deviceIndex, &trigger) == KORVID2_OK)
        frame.trigger = trigger;
    frame.raw = buffer.wrap(width, height, stride, format);
    noteFrame();
    deliver(frame);
    return true;
}

void CaptureThread::noteFailure(int status)
{
    const qint64 now = monotonicMs();
    // A time-out is a camera waiting for its trigger; a lost camera's queries
    // all fail, which its loss already tells.
    if (status != KORVID2_ERR_TIMEOUT && watch.state() == SignalWatch::State::Live)
        streamHealth.queryFailed();
    if (watch.queryFailed(status, now)) {
        streamHealth.cameraLost();
        emit signalLost(slotIndex);
    }
    if (watch.state() == SignalWatch::State::Lost) {
        const QString lostSerial = serial();
        if (watch.reopenDue(now) && !lostSerial.isEmpty() && !quitRequested()) {
            watch.reopenTried(now);
            if (SlotAssignment::reopen(deviceIndex, lostSerial, timeoutMs)) {
                streamHealth.cameraReopened();
                qDebug() << "camera" << lostSerial << "reopened";
            }
        }
        msleep(10); // nothing to wait for but the camera's return
    } else {
        msleep(1); // a lost camera fails at once: do not spin
    }
}

void CaptureThread::noteFrame()
{
    if (watch.frameArrived())
        emit signalRestored(slotIndex);
}
