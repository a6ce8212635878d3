#pragma once

#include "RemoteHost.h"
#include "SettingHost.h"

class MainWindow;

// What the settings dialog and the serial commands may reach of the main
// window, so that both can be built and tested without it.
class WindowHost : public SettingHost, public RemoteHost
{
public:
    explicit WindowHost(MainWindow& window);

    int cameraCount() const override;
    int demoCount() const override;
    bool demoMode() const override;
    int slotDevice(int slot) const override;

    SettingAccess settings() override;
    void pauseVideo() override;
    void streamVideo() override;
    void setSceneDateTimeFormat(const QString& format) override;

    int saveDelay() const override;
    void setSaveDelay(int ms) override;
    void refreshCameraControls() override;
    void saveImage() override;
    void showStatus(const QString& text) override;
    void keepStatusShown() override;

private:
    MainWindow& window;
};
