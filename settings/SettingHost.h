// What the settings dialog needs of the window that owns it, so that the
// dialog can be built and tested without the main window.
#pragma once

#include "SettingAccess.h"

class QString;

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
    // The dialog's options, key by key.
    virtual SettingAccess settings() = 0;
    virtual void pauseVideo() = 0;
    virtual void streamVideo() = 0;
    virtual void setSceneDateTimeFormat(const QString& format) = 0;
};
