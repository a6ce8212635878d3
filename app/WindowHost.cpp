#include "WindowHost.h"

#include "InteractiveScene.h"
#include "MainWindow.h"
#include "SettingDialog.h"

#include <QLabel>

WindowHost::WindowHost(MainWindow& owner)
    : window(owner)
{
}

int WindowHost::cameraCount() const { return window.cameraCount; }

int WindowHost::demoCount() const { return window.demoCount; }

bool WindowHost::demoMode() const { return window.demoCount != 0; }

int WindowHost::slotDevice(int slot) const { return slot >= 0 && slot < 4 ? window.slotDevice[slot] : -1; }

SettingAccess WindowHost::settings() { return SettingAccess(*window.settings); }

void WindowHost::pauseVideo() { window.pauseVideo(); }

void WindowHost::streamVideo() { window.streamVideo(); }

void WindowHost::setSceneDateTimeFormat(const QString& format) { window.scene->setDateTimeFormat(format); }

int WindowHost::saveDelay() const { return window.settingDialog->saveDelay(); }

void WindowHost::setSaveDelay(int ms) { window.settingDialog->setSaveDelay(ms); }

void WindowHost::refreshCameraControls() { window.settingDialog->refreshCameraControls(); }

void WindowHost::saveImage() { window.saveImage(); }

void WindowHost::showStatus(const QString& text) { window.statusLabel->setText(text); }

void WindowHost::keepStatusShown() { window.fpsTicks = 0; }
