// What the remote commands need of the main window, so that they can be
// driven and checked without one. The program's implementation is app/'s
// WindowHost, which the main window makes; the tests use FakeRemoteHost.
#pragma once

#include <QString>

class RemoteHost
{
public:
    // Slots that the window can map to a camera device.
    static constexpr int slotCount = 4;

    virtual ~RemoteHost() = default;

    virtual int cameraCount() const = 0;
    virtual bool demoMode() const = 0;
    // Camera library device index serving `slot` (0 to slotCount - 1); -1 for a slot not in use.
    virtual int slotDevice(int slot) const = 0;

    // Milliseconds between a serial trigger and its snapshot.
    virtual int saveDelay() const = 0;
    virtual void setSaveDelay(int ms) = 0;
    // Re-reads the selected camera's parameters into the settings dialog.
    virtual void refreshCameraControls() = 0;

    virtual void saveImage() = 0;
    // The left status-bar label.
    virtual void showStatus(const QString& text) = 0;
    // Serial traffic keeps the status label's text for another minute
    // before it is cleared.
    virtual void keepStatusShown() = 0;
};
