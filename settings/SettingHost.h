// What the settings dialog needs of the window that owns it, so that the
// dialog can be built and tested without the main window.
#pragma once

#include "SettingAccess.h"

#include <QString>

class SettingHost
{
public:
    virtual ~SettingHost() = default;

    // Camera slots in use (0 to 4); in demo mode they show image files.
    virtual int cameraCount() const = 0;
    // Non-zero in demo mode: no camera is open.
    virtual int demoCount() const = 0;
    // The camera library's device index serving a slot.
    virtual int slotDevice(int slot) const = 0;
    // The serial number of the camera serving a slot; empty when none does.
    virtual QString cameraSerial(int slot) const = 0;
    // The dialog's options, key by key.
    virtual SettingAccess settings() = 0;
    virtual void pauseVideo() = 0;
    virtual void streamVideo() = 0;
    virtual void setSceneDateTimeFormat(const QString& format) = 0;
    // Listens on the serial port the settings now name, in place of the one before.
    virtual void applySerialPort() = 0;
    // The labels follow the stored scale and choice of units.
    virtual void applyMeasureUnits() = 0;
};
