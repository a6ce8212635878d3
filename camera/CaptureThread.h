#pragma once

#include "CapturedFrame.h"

#include <QImage>
#include <QMutex>
#include <QString>
#include <QThread>

#include "SignalWatch.h"
#include "StreamHealth.h"

#include <atomic>
#include <memory>

class FramePool;

// Fetches frames from one camera (or, in demo mode, from the slot's image
// file), lets the slot's frame processor prepare each on this thread, and
// hands it on. Frames live in pooled memory that comes back by itself when
// the last copy of a frame's image is gone, on whichever thread that is. It
// tells when its camera stops delivering and, given the camera's serial
// number, reopens the camera when it comes back.
class CaptureThread : public QThread
{
    Q_OBJECT

public:
    explicit CaptureThread(QObject* owner);

    // -1: the slot's camera is not there; the thread starts lost.
    void setDeviceIndex(int index) { deviceIndex = index; }
    void setSlotIndex(int index) { slotIndex = index; }
    int slot() const { return slotIndex; }
    void setDemoMode(bool on) { demoMode = on; }
    void setSettingsFile(const QString& path) { settingsFile = path; }
    // Not owned; it must outlive the thread's run.
    void setFrameProcessor(FrameProcessor* processor) { frameProcessor = processor; }
    // The camera this slot serves; without it a lost camera is not reopened.
    void setSerialNumber(const QString& serial);
    // While running: the slot's camera, opened elsewhere, is now at `device`.
    void useCamera(int device, const QString& serial);

    void startCapture();
    void pauseCapture();
    void stopCapture();

    bool isCapturing() const;
    // For tests: the memory the frames are taken in.
    const FramePool& framePool() const { return *frames; }

    // What the stream has done since the start; the window counts the
    // frames it drops for their age in it.
    StreamHealth& health() { return streamHealth; }
    const StreamHealth& health() const { return streamHealth; }

    // The size of the frames the thread delivers now: the camera's, or the
    // demo file's; empty when it cannot be told.
    QSize frameSize() const;

signals:
    void captured(CapturedFrame frame);
    void signalLost(int id);
    void signalRestored(int id);
    // Demo mode: the slot's image file is missing (`exists` false) or cannot
    // be read; said once, until the file is read again (signalRestored).
    void demoImageUnreadable(int id, QString path, bool exists);
    // Frames of this slot are not taken in, and why; sent once for each
    // reason until frames are delivered again.
    void frameRefused(int id, const QString& reason);

protected:
    void run() override;

private:
    enum Flag : unsigned { Running = 1, QuitRequested = 2 };

    bool quitRequested() const;
    void readSettings();
    QString demoFileName() const;
    void deliverDemoFrame(QImage::Format format);
    // False when the loop must end at once because a stop arrived during the query.
    bool deliverCameraFrame(int libraryFormat, QImage::Format format);
    void deliver(CapturedFrame& frame);
    void noteFailure(int status);
    void noteFrame();
    QString serial() const;
    // Tells of a refusal once and waits a while, since the camera or file
    // is not going to change its mind at once.
    void refuse(const QString& reason);

    // Both flags live in one word so that a stop clears running and requests
    // the quit in one step.
    std::atomic<unsigned> flags{0};
    std::atomic<int> deviceIndex{0};
    int slotIndex = 0;
    bool demoMode = false;
    QString settingsFile;
    FrameProcessor* frameProcessor = nullptr;
    std::shared_ptr<FramePool> frames;
    mutable QMutex serialMutex;
    QString serialNumber; // guarded by serialMutex
    bool colour = false;
    int timeoutMs = 0;
    SignalWatch watch;
    StreamHealth streamHealth;
    // The window still holds every frame: counted once until it lets one go.
    bool waitingForWindow = false;
    bool demoImageFailed = false;
    // The last refusal told; only the capture loop touches it.
    QString refusalTold;
};
