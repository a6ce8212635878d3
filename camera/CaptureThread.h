#pragma once

#include "CapturedFrame.h"

#include <QImage>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class FramePool;

// Fetches frames from one camera (or, in demo mode, from the slot's image
// file), lets the slot's frame processor prepare each on this thread, and
// hands it on. Frames live in pooled memory that comes back by itself when
// the last copy of a frame's image is gone, on whichever thread that is.
class CaptureThread : public QThread
{
    Q_OBJECT

public:
    explicit CaptureThread(QObject* owner);

    void setDeviceIndex(int index) { deviceIndex = index; }
    void setSlotIndex(int index) { slotIndex = index; }
    void setDemoMode(bool on) { demoMode = on; }
    void setSettingsFile(const QString& path) { settingsFile = path; }
    // Not owned; it must outlive the thread's run.
    void setFrameProcessor(FrameProcessor* processor) { frameProcessor = processor; }

    void startCapture();
    void pauseCapture();
    void stopCapture();

    bool isCapturing() const;
    // For tests: the memory the frames are taken in.
    const FramePool& framePool() const { return *frames; }

signals:
    void captured(CapturedFrame frame);

protected:
    void run() override;

private:
    enum Flag : unsigned { Running = 1, QuitRequested = 2 };

    bool quitRequested() const;
    bool readColourSetting() const;
    void deliverDemoFrame(QImage::Format format);
    // False when the loop must end at once because a stop arrived during the query.
    bool deliverCameraFrame(int libraryFormat, QImage::Format format);
    void deliver(CapturedFrame& frame);

    // Both flags live in one word so that a stop clears running and requests
    // the quit in one step.
    std::atomic<unsigned> flags{0};
    int deviceIndex = 0;
    int slotIndex = 0;
    bool demoMode = false;
    QString settingsFile;
    FrameProcessor* frameProcessor = nullptr;
    std::shared_ptr<FramePool> frames;
};
