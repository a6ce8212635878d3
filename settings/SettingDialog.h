#pragma once

#include "SnapshotFileType.h"

#include <QDialog>
#include <QString>

#include <functional>

class SettingHost;
template <typename T>
struct SettingKey;

namespace Ui {
class SettingDialog;
}

// The settings window: the "Sensor" tab shows and changes the parameters of
// the selected camera directly in the camera; the "Capture" tab holds the
// snapshot and serial-port options, stored in the settings file at once.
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
    void setFreezeImage(bool freeze);

    int saveDelay() const { return saveDelayMs; }
    bool saveCaptured() const { return saveCapturedImage; }
    bool freezeImage() const { return freezeDisplay; }
    QString dtFormat() const { return dateTimeFormat; }
    // The library's device index of the selected camera; -1 when there is none.
    int currentDevice() const { return device; }

    // Connected in the constructor rather than by name, around the filling of the list.
    void on_cbCamera_currentIndexChanged(int index);

private slots:
    void on_cbResolution_currentIndexChanged(int index);
    void on_hsGamma_valueChanged(int value);
    void on_hsContrast_valueChanged(int value);
    void on_hsSaturation_valueChanged(int value);
    void on_hsBlackLevel_valueChanged(int value);
    void on_hsAdvancedGain_valueChanged(int value);
    void on_chkAutoGain_toggled(bool checked);
    void on_hsGain_valueChanged(int value);
    void on_chkAutoExposure_toggled(bool checked);
    void on_hsExposure_valueChanged(int value);
    void on_hsExposureScale_valueChanged(int value);
    void on_hsTimeOut_valueChanged(int value);
    void on_hsAETarget_valueChanged(int value);
    void on_chkAntiFlicker_toggled(bool checked);
    void on_cbMirrorX_toggled(bool checked);
    void on_cbMirrorY_toggled(bool checked);
    void on_cbHighspeed_toggled(bool checked);
    void on_hsFrameSpeed_valueChanged(int value);
    void on_cbSnapMode_clicked(bool checked);
    void on_btnDefault_clicked();
    void on_btnSaveParam_clicked();

    void on_btnSelectPath_clicked();
    void on_sdQuality_valueChanged(int value);
    void on_leDelaySave_editingFinished();
    void on_rbBMP_clicked();
    void on_rbJPG_clicked();
    void on_rbPNG_clicked();
    void on_cbCom_currentIndexChanged(QString arg1);
    void on_leDTFormat_editingFinished();
    void on_chkSave_clicked(bool checked);

private:
    bool hasCamera() const { return device >= 0; }

    void fillCameraList();
    void fillPowerFrequencies();
    void fillResolutions();
    void fillSerialPorts(const QString& storedPort);
    double storedExposureScale(double defaultScale) const;
    void loadExposureScale(double defaultScale);
    void loadCaptureOptions();
    void showGain(int gain);
    // Stored and flushed at once.
    template <typename T, typename V>
    void storeSetting(const SettingKey<T>& key, const V& value);
    void writeFileType(SnapshotFileType type);
    void withCapturePaused(const std::function<void()>& work);

    Ui::SettingDialog* ui = nullptr;
    double exposureScale = 1;
    SettingHost* host = nullptr;
    int device = -1;

    int saveDelayMs = 0;
    QString dateTimeFormat;
    bool saveCapturedImage = true;
    bool freezeDisplay = false;
};
