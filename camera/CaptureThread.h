#pragma once

#include <QImage>
#include <QString>
#include <QThread>

#include <atomic>

// Fetches frames from one camera (or, in demo mode, from the slot's image
// file) and hands each to the receiver, which then owns the buffer and must
// delete[] it exactly once, after its last use of the image.
class CaptureThread : public QThread
{
    Q_OBJECT

public:
    explicit CaptureThread(QObject* owner);

    void setDeviceIndex(int index) { deviceIndex = index; }
    void setSlotIndex(int index) { slotIndex = index; }
    void setDemoMode(bool on) { demoMode = on; }
    void setSettingsFile(const QString& path) { settingsFile = path; }

    void startCapture();
    void pauseCapture();
    void stopCapture();

    bool isCapturing() const;

    // The size of the frames the thread delivers now: the camera's, or the
    // demo file's; empty when it cannot be told.
    QSize frameSize() const;

signals:
    void captured(int id, QImage img, unsigned char* buffer, quint64 timestamp);
    // Frames of this slot are not taken in, and why; sent once for each
    // reason until frames are delivered again.
    void frameRefused(int id, const QString& reason);

protected:
    void run() override;

private:
    enum Flag : unsigned { Running = 1, QuitRequested = 2 };

    bool quitRequested() const;
    bool readColourSetting() const;
    QString demoFileName() const;
    void deliverDemoFrame(QImage::Format format);
    // False when the loop must end at once because a stop arrived during the query.
    bool deliverCameraFrame(int libraryFormat, QImage::Format format);
    // Tells of a refusal once and waits a while, since the camera or file
    // is not going to change its mind at once.
    void refuse(const QString& reason);
    QString noMemoryMessage(QSize frame) const;

    // Both flags live in one word so that a stop clears running and requests
    // the quit in one step.
    std::atomic<unsigned> flags{0};
    int deviceIndex = 0;
    int slotIndex = 0;
    bool demoMode = false;
    QString settingsFile;
    // The last refusal told; only the capture loop touches it.
    QString refusalTold;
};
