#pragma once

#include "SnapshotFileType.h"

#include <QDialog>
#include <QString>

class SensorPage;
class SettingHost;

namespace Ui {
class SettingDialog;
}

// The settings window: the "Sensor" tab (SensorPage) shows and changes the
// parameters of the selected camera directly in the camera; the "Capture" tab
// holds the snapshot and serial-port options, stored in the settings file at once.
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

    int saveDelay() const { return saveDelayMs; }
    bool saveCaptured() const { return saveCapturedImage; }
    QString dtFormat() const { return dateTimeFormat; }
    // The library's device index of the selected camera; -1 when there is none.
    int currentDevice() const;

private slots:
    void on_btnSelectPath_clicked();
    void on_leSavePath_editingFinished();
    void on_sdQuality_valueChanged(int value);
    void on_leDelaySave_editingFinished();
    void on_rbBMP_clicked();
    void on_rbJPG_clicked();
    void on_rbPNG_clicked();
    void on_cbCom_currentIndexChanged(QString arg1);
    void on_leDTFormat_editingFinished();
    void on_chkSave_clicked(bool checked);
    void on_dsbPixelsPerMm_editingFinished();
    void on_cbLabelUnits_activated(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillSerialPorts(const QString& storedPort);
    void loadCaptureOptions();
    // The scale may have been measured since: shown afresh each time.
    void loadMeasureOptions();
    void writeFileType(SnapshotFileType type);

    Ui::SettingDialog* ui = nullptr;
    SettingHost* host = nullptr;
    SensorPage* sensor = nullptr;

    int saveDelayMs = 0;
    QString dateTimeFormat;
    bool saveCapturedImage = true;
};
