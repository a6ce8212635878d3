// The "QX CAMERA" client message: another program sends it to the main
// window (tools/qxcamera-send does), which counts it. Inactive without X11.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;

class CameraMessageFilter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Every X client interns the same atom for this name.
    static constexpr const char* atomName = "QX CAMERA";

    // Watches for messages addressed to `window`'s native window.
    explicit CameraMessageFilter(const QWidget* window, QObject* parent = nullptr);
    ~CameraMessageFilter() override;

    bool isActive() const { return messageType != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void received();

private:
    const QWidget* window;
    std::uint32_t messageType = 0;
};
