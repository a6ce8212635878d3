#pragma once

#include "RemoteHost.h"
#include "SettingHost.h"
#include "SnapshotRecord.h"

class InteractiveScene;
class QSettings;
class SettingDialog;
struct Station;

// What the settings dialog and the serial commands may reach of the main
// window, so that both can be built and tested without it.
class WindowHost : public SettingHost, public RemoteHost
{
public:
    // What the window itself does for the host; the main window implements it.
    class Window
    {
    public:
        virtual void pauseVideo() = 0;
        virtual void streamVideo() = 0;
        virtual void applySerialPort() = 0;
        virtual void applyMeasureUnits() = 0;
        virtual void saveImage(SnapshotTrigger trigger) = 0;
        virtual void showStatus(const QString& text) = 0;
        virtual void keepStatusShown() = 0;

    protected:
        ~Window() = default;
    };

    WindowHost(Window& window, const Station& station, QSettings& settings, InteractiveScene& scene);
    // The dialog made with this host, for the delay and camera controls it holds.
    void setDialog(SettingDialog& dialog) { settingDialog = &dialog; }

    int cameraCount() const override;
    int demoCount() const override;
    bool demoMode() const override;
    int slotDevice(int slot) const override;
    QString cameraSerial(int slot) const override;

    SettingAccess settings() override;
    void pauseVideo() override;
    void streamVideo() override;
    void setSceneDateTimeFormat(const QString& format) override;
    void applySerialPort() override;
    void applyMeasureUnits() override;

    int saveDelay() const override;
    void setSaveDelay(int ms) override;
    void refreshCameraControls() override;
    void saveImage() override;
    void showStatus(const QString& text) override;
    void keepStatusShown() override;

private:
    Window& window;
    const Station& station;
    QSettings& store;
    InteractiveScene& scene;
    SettingDialog* settingDialog = nullptr;
};
