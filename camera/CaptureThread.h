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

signals:
    void captured(int id, QImage img, unsigned char* buffer, quint64 timestamp);

protected:
    void run() override;

private:
    enum Flag : unsigned { Running = 1, QuitRequested = 2 };

    bool quitRequested() const;
    bool readColourSetting() const;
    void deliverDemoFrame(QImage::Format format);
    // False when the loop must end at once because a stop arrived during the query.
    bool deliverCameraFrame(int libraryFormat, QImage::Format format);

    // Both flags live in one word so that a stop clears running and requests
    // the quit in one step.
    std::atomic<unsigned> flags{0};
    int deviceIndex = 0;
    int slotIndex = 0;
    bool demoMode = false;
    QString settingsFile;
};
