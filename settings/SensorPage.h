// The settings dialog's "Sensor" tab: the selected camera's parameters, read
// from the camera into one table of controls and sent back as the operator
// changes them; the camera's resolution and parameter memory; its share of
// the link's bandwidth; and the exposure scale, which the settings keep.
#pragma once

#include "CameraParameter.h"
#include "SettingKeys.h"

#include <QObject>

#include <functional>
#include <vector>

class LinkShareControls;
class SettingHost;

namespace Ui {
class SettingDialog;
}

class SensorPage : public QObject
{
    Q_OBJECT

public:
    // Fills the camera list and selects the first camera, if there is one;
    // without a camera the tab is disabled.
    SensorPage(Ui::SettingDialog& ui, SettingHost& host, QObject* parent);

    // Reads every parameter of the selected camera into the controls; a
    // control that moves on the way writes its value back to the camera.
    void refreshCameraControls();
    // The same, then reloads the exposure scale from the settings.
    void refreshCameraControlsAndScale();
    // Applies the texts of the current language to what the form does not
    // hold, and takes the stored exposure scale in whole steps for the next refresh.
    void retranslate();

    // The library's device index of the selected camera; -1 when there is none.
    int currentDevice() const { return device; }

private:
    bool hasCamera() const { return device >= 0; }

    void buildParameters();
    void connectControls();
    void pairSpinBoxes();
    const CameraParameter& parameterOf(const QObject* control) const;

    void fillCameraList();
    // "Cam1 KS2560A0002": the slot and the serial number of its camera.
    QString cameraName(int slot) const;
    void fillPowerFrequencies();
    void fillTriggerActivations();
    // The trigger sources the selected camera lists, at the one it uses;
    // a camera with the software trigger alone has no choice to offer.
    void showTrigger();
    void chooseTriggerSource(int index);
    void chooseTriggerActivation(int index);
    void fillResolutions();
    void selectCamera(int index);
    void chooseResolution(int index);
    // Read through one of the two declarations of the key, for their fallbacks.
    double storedExposureScale(const SettingKey<double>& key) const;
    void loadExposureScale(const SettingKey<double>& key);
    void changeExposureScale(int value);

    // Colour or grey frames, one choice for every camera.
    void showColour();
    void chooseColour(bool on);

    void switchAutoGain(bool on);
    void switchAutoExposure(bool on);
    void switchAntiFlicker(bool on);
    void showAntiFlicker(int mode);
    void switchTriggerMode(bool on);
    void loadDefaults();
    void saveParameters();
    void withCapturePaused(const std::function<void()>& work);

    Ui::SettingDialog& ui;
    SettingHost& host;
    int device = -1;
    LinkShareControls* linkShare = nullptr;
    // The exposure's units per step are the exposure scale.
    SliderSteps exposureSteps;
    // The parameters in the order they are read from the camera.
    std::vector<CameraParameter> parameters;
};
