#include "WindowHost.h"

#include "InteractiveScene.h"
#include "SettingDialog.h"
#include "Station.h"

WindowHost::WindowHost(Window& window, const Station& station, QSettings& settings, InteractiveScene& scene)
    : window(window)
    , station(station)
    , store(settings)
    , scene(scene)
{
}

int WindowHost::cameraCount() const { return station.cameraCount; }

int WindowHost::demoCount() const { return station.demoCount; }

bool WindowHost::demoMode() const { return station.demo(); }

int WindowHost::slotDevice(int slot) const { return station.assignment.device(slot); }

QString WindowHost::cameraSerial(int slot) const
{
    if (station.demo() || slot < 0 || slot >= station.cameraCount)
        return QString();
    return station.assignment.serial(slot);
}

SettingAccess WindowHost::settings() { return SettingAccess(store); }

void WindowHost::pauseVideo() { window.pauseVideo(); }

void WindowHost::streamVideo() { window.streamVideo(); }

void WindowHost::setSceneDateTimeFormat(const QString& format) { scene.setDateTimeFormat(format); }

void WindowHost::applySerialPort() { window.applySerialPort(); }

void WindowHost::applyMeasureUnits() { window.applyMeasureUnits(); }

int WindowHost::saveDelay() const { return settingDialog ? settingDialog->saveDelay() : 0; }

void WindowHost::setSaveDelay(int ms)
{
    if (settingDialog)
        settingDialog->setSaveDelay(ms);
}

void WindowHost::refreshCameraControls()
{
    if (settingDialog)
        settingDialog->refreshCameraControls();
}

void WindowHost::saveImage() { window.saveImage(SnapshotTrigger::Serial); }

void WindowHost::showStatus(const QString& text) { window.showStatus(text); }

void WindowHost::keepStatusShown() { window.keepStatusShown(); }
