#pragma once

#include <QDialog>
#include <QString>

class CapturePage;
class QAction;
class SensorPage;
class SettingHost;

namespace Ui {
class SettingDialog;
}

// The settings window: the "Sensor" tab (SensorPage) shows and changes the
// parameters of the selected camera directly in the camera; the "Capture" tab
// (CapturePage) holds the snapshot and serial-port options, stored in the
// settings file at once.
class SettingDialog : public QDialog
{
    Q_OBJECT

public:
    SettingDialog(QWidget* parent, SettingHost* host);
    ~SettingDialog() override;

    // Reads every parameter of the selected camera into the controls; a
    // control that moves on the way writes its value back to the camera.
    void refreshCameraControls();
    // The same, then reloads the exposure scale from the settings.
    void refreshCameraControlsAndScale();
    // Applies the texts of the current language and reloads the options.
    void retranslate();

    void setSaveDelay(int ms);

    int saveDelay() const;
    bool saveCaptured() const;
    QString dtFormat() const;
    // The library's device index of the selected camera; -1 when there is none.
    int currentDevice() const;
    // The dialog is a window of its own: `save` (the snapshot key) works
    // there too; `features` opens the camera feature browser over its cameras.
    void offerWindowActions(QAction& save, QAction& features);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::SettingDialog* ui = nullptr;
    SettingHost& cameraHost;
    SensorPage* sensor = nullptr;
    CapturePage* capture = nullptr;
};
