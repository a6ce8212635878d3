#include "SettingDialog.h"
#include "ui_SettingDialog.h"

#include "Prompt.h"
#include "SerialPortChoices.h"
#include "SettingHost.h"
#include "SettingKeys.h"
#include "korvid2.h"

#include <QSettings>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int snapModeOn = 2;
constexpr int snapModeOff = 1;
constexpr int frameDelayStep = 100;
constexpr int triggerModeSettleMs = 200;

// Keeps the exposure in int range at the slider's far end.
constexpr double maxExposureScale = 100000;

// Slider position of a library value, `unit` library units per step,
// truncated and kept within the slider; the tolerance keeps 1.15 at 115
// although 1.15 * 100 is 114.999...
int sliderPosition(const QSlider* slider, double value, double unit)
{
    const double steps = std::floor(value / unit + 1e-9);
    if (!(steps >= slider->minimum()))
        return slider->minimum();
    if (steps > slider->maximum())
        return slider->maximum();
    return static_cast<int>(steps);
}

QString realText(double value) { return QString::number(value, 'g', 6); }

} // namespace

SettingDialog::SettingDialog(QWidget* parent, SettingHost* host)
    : QDialog(parent)
    , ui(new Ui::SettingDialog)
    , host(host)
{
    ui->setupUi(this);
    fillCameraList();
    connect(ui->cbCamera, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingDialog::on_cbCamera_currentIndexChanged);

    fillPowerFrequencies();
    loadCaptureOptions();
    loadExposureScale(1);
    if (ui->cbCamera->count() > 0)
        on_cbCamera_currentIndexChanged(0);
    ui->tabSensor->setEnabled(hasCamera());

    QSettings* store = host->settings();
    saveCapturedImage = readSetting(*store, Keys::saveCaptured);
    ui->chkSave->setChecked(saveCapturedImage);
    freezeDisplay = readSetting(*store, Keys::freezeImage);
}

SettingDialog::~SettingDialog() { delete ui; }

// Filled before its handler is connected, so the first selection is made once, explicitly.
void SettingDialog::fillCameraList()
{
    ui->cbCamera->clear();
    if (host->demoCount() != 0)
        return;
    for (int slot = 0; slot < host->cameraCount(); ++slot)
        ui->cbCamera->addItem(tr("Cam%1").arg(slot));
}

void SettingDialog::fillPowerFrequencies()
{
    ui->cbPowerFreq->clear();
    ui->cbPowerFreq->addItems({tr("50Hz"), tr("60Hz")});
    ui->cbPowerFreq->setCurrentIndex(0);
}

void SettingDialog::fillResolutions()
{
    const QSignalBlocker blocker(ui->cbResolution);
    ui->cbResolution->clear();
    int count = 0;
    if (CameraGetResolutionCount(device, &count) != KORVID2_OK)
        return;
    for (int index = 0; index < count; ++index) {
        int width = 0;
        int height = 0;
        if (CameraGetResolution(device, index, &width, &height) != KORVID2_OK)
            break;
        ui->cbResolution->addItem(QStringLiteral("%1*%2").arg(width).arg(height));
    }
}

void SettingDialog::fillSerialPorts(const QString& storedPort)
{
    const QStringList entries = SerialPortChoices::entries(SerialPortChoices::systemPorts(), storedPort);
    const QSignalBlocker blocker(ui->cbCom);
    ui->cbCom->clear();
    ui->cbCom->addItems(entries);
    ui->cbCom->setCurrentIndex(SerialPortChoices::currentIndex(entries, storedPort));
}

void SettingDialog::on_cbCamera_currentIndexChanged(int index)
{
    if (index < 0 || index >= host->cameraCount())
        return;
    device = host->slotDevice(index);
    fillResolutions();
    refreshCameraControls();
    loadExposureScale(1);
}

double SettingDialog::storedExposureScale(double defaultScale) const
{
    const double stored = readSetting(*host->settings(), Keys::exposureScale, defaultScale);
    return std::isnan(stored) ? 1.0 : std::clamp(stored, 1.0, maxExposureScale);
}

// A slider that moves to the scale's integer part makes that integer the
// scale (and stores it); one that stood there already leaves the loaded
// scale in effect, a fraction or a value beyond the slider included, until
// the operator moves it. The label shows the scale in effect.
void SettingDialog::loadExposureScale(double defaultScale)
{
    exposureScale = storedExposureScale(defaultScale);
    ui->hsExposureScale->setValue(sliderPosition(ui->hsExposureScale, exposureScale, 1));
    ui->lblExposureScale->setText(realText(exposureScale));
}

void SettingDialog::refreshCameraControls()
{
    if (!hasCamera())
        return;

    double gamma = 0;
    if (CameraGetGamma(device, &gamma) == KORVID2_OK) {
        ui->hsGamma->setValue(sliderPosition(ui->hsGamma, gamma, 0.01));
        ui->lblGamm->setText(realText(gamma));
    }
    double contrast = 0;
    if (CameraGetContrast(device, &contrast) == KORVID2_OK) {
        ui->hsContrast->setValue(sliderPosition(ui->hsContrast, contrast, 0.01));
        ui->lblContrast->setText(realText(contrast));
    }
    double saturation = 0;
    if (CameraGetSaturation(device, &saturation) == KORVID2_OK) {
        ui->hsSaturation->setValue(sliderPosition(ui->hsSaturation, saturation, 0.01));
        ui->lblSaturation->setText(realText(saturation));
    }
    int blackLevel = 0;
    if (CameraGetBlackLevel(device, &blackLevel) == KORVID2_OK) {
        ui->hsBlackLevel->setValue(blackLevel);
        ui->lblBlack->setText(QString::number(blackLevel));
    }
    int advancedGain = 0;
    if (CameraGetAdvancedGain(device, &advancedGain) == KORVID2_OK) {
        ui->hsAdvancedGain->setValue(advancedGain);
        ui->lblAdvancedGain->setText(QString::number(advancedGain));
    }
    bool autoGain = false;
    if (CameraGetAGC(device, &autoGain) == KORVID2_OK)
        ui->chkAutoGain->setChecked(autoGain);
    int gain = 0;
    if (CameraGetGain(device, &gain) == KORVID2_OK)
        showGain(gain);
    bool autoExposure = false;
    if (CameraGetAEC(device, &autoExposure) == KORVID2_OK)
        ui->chkAutoExposure->setChecked(autoExposure);
    int exposure = 0;
    if (CameraGetExposure(device, &exposure) == KORVID2_OK) {
        ui->hsExposure->setValue(sliderPosition(ui->hsExposure, exposure, exposureScale));
        ui->lblExposure->setText(QString::number(exposure));
    }
    int timeout = 0;
    if (CameraGetTimeout(device, &timeout) == KORVID2_OK) {
        ui->hsTimeOut->setValue(timeout);
        ui->lblTimeOut->setText(QString::number(timeout));
    }
    int aeTarget = 0;
    if (CameraGetAETarget(device, &aeTarget) == KORVID2_OK) {
        ui->hsAETarget->setValue(aeTarget);
        ui->lblTarget->setText(QString::number(aeTarget));
    }
    int antiFlicker = 0;
    if (CameraGetAntiFlicker(device, &antiFlicker) == KORVID2_OK) {
        if (antiFlicker == 0) {
            ui->chkAntiFlicker->setChecked(false);
        } else if (antiFlicker == 1 || antiFlicker == 2) {
            ui->cbPowerFreq->setCurrentIndex(antiFlicker - 1);
            ui->chkAntiFlicker->setChecked(true);
        }
    }
    bool mirrorX = false;
    if (CameraGetMirrorX(device, &mirrorX) == KORVID2_OK)
        ui->cbMirrorX->setChecked(mirrorX);
    bool mirrorY = false;
    if (CameraGetMirrorY(device, &mirrorY) == KORVID2_OK)
        ui->cbMirrorY->setChecked(mirrorY);
    bool highspeed = false;
    if (CameraGetHighspeed(device, &highspeed) == KORVID2_OK)
        ui->cbHighspeed->setChecked(highspeed);
    int frameDelay = 0;
    if (CameraGetDelay(device, &frameDelay) == KORVID2_OK) {
        const int position = frameDelay / frameDelayStep;
        ui->hsFrameSpeed->setValue(position);
        ui->leFrameSpeed->setText(QString::number(position));
    }
    int snapMode = 0;
    if (CameraGetSnapMode(device, &snapMode) == KORVID2_OK)
        ui->cbSnapMode->setChecked(snapMode == snapModeOn);
}

void SettingDialog::refreshCameraControlsAndScale()
{
    refreshCameraControls();
    loadExposureScale(2);
}

void SettingDialog::retranslate()
{
    ui->retranslateUi(this);
    for (int slot = 0; slot < ui->cbCamera->count(); ++slot)
        ui->cbCamera->setItemText(slot, tr("Cam%1").arg(slot));
    fillPowerFrequencies();
    // The refresh reads the exposure in whole steps of the stored scale.
    exposureScale = std::trunc(storedExposureScale(2));
    loadCaptureOptions();
    refreshCameraControlsAndScale();
}

void SettingDialog::on_cbResolution_currentIndexChanged(int index)
{
    if (!hasCamera() || index < 0)
        return;
    int width = 0;
    int height = 0;
    if (CameraGetResolution(device, index, &width, &height) != KORVID2_OK)
        return;
    CameraSetResolution(device, index, &width, &height);
}

void SettingDialog::on_hsGamma_valueChanged(int value)
{
    const double gamma = value / 100.0;
    ui->lblGamm->setText(realText(gamma));
    if (hasCamera())
        CameraSetGamma(device, gamma);
}

void SettingDialog::on_hsContrast_valueChanged(int value)
{
    const double contrast = value / 100.0;
    ui->lblContrast->setText(realText(contrast));
    if (hasCamera())
        CameraSetContrast(device, contrast);
}

void SettingDialog::on_hsSaturation_valueChanged(int value)
{
    const double saturation = value / 100.0;
    ui->lblSaturation->setText(realText(saturation));
    if (hasCamera())
        CameraSetSaturation(device, saturation);
}

void SettingDialog::on_hsBlackLevel_valueChanged(int value)
{
    ui->lblBlack->setText(QString::number(value));
    if (hasCamera())
        CameraSetBlackLevel(device, value);
}

void SettingDialog::on_hsAdvancedGain_valueChanged(int value)
{
    ui->lblAdvancedGain->setText(QString::number(value));
    if (hasCamera())
        CameraSetAdvancedGain(device, value);
}

// The manual control starts from the value the automatic mode had reached,
// so the gain is read before automatic gain is switched off.
void SettingDialog::on_chkAutoGain_toggled(bool checked)
{
    if (!checked && hasCamera()) {
        int gain = 1;
        if (CameraGetGain(device, &gain) == KORVID2_OK)
            showGain(gain);
    }
    if (hasCamera())
        CameraSetAGC(device, checked);
    ui->hsGain->setEnabled(!checked);
}

void SettingDialog::showGain(int gain)
{
    ui->hsGain->setValue(gain);
    ui->lblGain->setText(QString::number(gain));
}

void SettingDialog::on_hsGain_valueChanged(int value)
{
    ui->lblGain->setText(QString::number(value));
    if (hasCamera())
        CameraSetGain(device, value);
}

void SettingDialog::on_chkAutoExposure_toggled(bool checked)
{
    if (!checked && hasCamera()) {
        int exposure = 1;
        if (CameraGetExposure(device, &exposure) == KORVID2_OK)
            ui->lblExposure->setText(QString::number(exposure));
    }
    if (hasCamera())
        CameraSetAEC(device, checked);
    ui->hsExposure->setEnabled(!checked);
}

void SettingDialog::on_hsExposure_valueChanged(int value)
{
    const int exposure = static_cast<int>(value * exposureScale);
    ui->lblExposure->setText(QString::number(exposure));
    if (hasCamera())
        CameraSetExposure(device, exposure);
}

void SettingDialog::on_hsExposureScale_valueChanged(int value)
{
    exposureScale = value;
    ui->lblExposureScale->setText(QString::number(value));
    writeSetting(*host->settings(), Keys::exposureScale, value);
}

void SettingDialog::on_hsTimeOut_valueChanged(int value)
{
    if (hasCamera())
        CameraSetTimeout(device, value);
}

void SettingDialog::on_hsAETarget_valueChanged(int value)
{
    ui->lblTarget->setText(QString::number(value));
    if (hasCamera())
        CameraSetAETarget(device, value);
}

// The mains frequency takes effect when anti-flicker is next switched on.
void SettingDialog::on_chkAntiFlicker_toggled(bool checked)
{
    if (hasCamera())
        CameraSetAntiFlicker(device, checked ? ui->cbPowerFreq->currentIndex() + 1 : 0);
}

void SettingDialog::on_cbMirrorX_toggled(bool checked)
{
    if (hasCamera())
        CameraSetMirrorX(device, checked);
}

void SettingDialog::on_cbMirrorY_toggled(bool checked)
{
    if (hasCamera())
        CameraSetMirrorY(device, checked);
}

void SettingDialog::on_cbHighspeed_toggled(bool checked)
{
    if (hasCamera())
        CameraSetHighspeed(device, checked);
}

void SettingDialog::on_hsFrameSpeed_valueChanged(int value)
{
    ui->leFrameSpeed->setText(QString::number(value));
    if (hasCamera())
        CameraSetDelay(device, value * frameDelayStep);
}

// The camera needs a moment to enter trigger mode before it takes a trigger.
void SettingDialog::on_cbSnapMode_clicked(bool checked)
{
    if (!hasCamera())
        return;
    if (checked) {
        CameraSetSnapMode(device, snapModeOn);
        QThread::msleep(triggerModeSettleMs);
    } else {
        CameraSetSnapMode(device, snapModeOff);
    }
}

void SettingDialog::withCapturePaused(const std::function<void()>& work)
{
    host->pauseVideo();
    work();
    host->streamVideo();
}

void SettingDialog::on_btnDefault_clicked()
{
    if (!hasCamera())
        return;
    withCapturePaused([this] {
        CameraLoadParameter(device, 0);
        refreshCameraControlsAndScale();
    });
}

void SettingDialog::on_btnSaveParam_clicked()
{
    if (!hasCamera())
        return;
    withCapturePaused([this] { CameraSaveParameter(device, 0); });
}

void SettingDialog::loadCaptureOptions()
{
    QSettings* store = host->settings();
    ui->leSavePath->setText(readSetting(*store, Keys::snapshotFolder));

    const std::optional<SnapshotFileType> type = snapshotFileTypeFromCode(readSetting(*store, Keys::snapshotType));
    if (type == SnapshotFileType::Bmp)
        ui->rbBMP->setChecked(true);
    else if (type == SnapshotFileType::Jpeg)
        ui->rbJPG->setChecked(true);
    else if (type == SnapshotFileType::Png)
        ui->rbPNG->setChecked(true);

    const int quality = readSetting(*store, Keys::snapshotQuality);
    ui->lbQuality->setText(QString::number(quality));
    ui->sdQuality->setValue(quality);

    fillSerialPorts(readSetting(*store, Keys::serialPort));

    saveDelayMs = readSetting(*store, Keys::saveDelayMs);
    ui->leDelaySave->setText(QString::number(saveDelayMs));

    dateTimeFormat = readSetting(*store, Keys::dateTimeFormat);
    ui->leDTFormat->setText(dateTimeFormat);
}

template <typename T, typename V>
void SettingDialog::storeSetting(const SettingKey<T>& key, const V& value)
{
    QSettings* store = host->settings();
    writeSetting(*store, key, value);
    store->sync();
}

void SettingDialog::on_btnSelectPath_clicked()
{
    const QString folder = Prompt::existingDirectory(this, tr("Open Directory"), ui->leSavePath->text());
    if (folder.isNull())
        return;
    ui->leSavePath->setText(folder);
    storeSetting(Keys::snapshotFolder, folder);
}

void SettingDialog::on_sdQuality_valueChanged(int value)
{
    ui->lbQuality->setText(QString::number(value));
    storeSetting(Keys::snapshotQuality, value);
}

// A text that is no number, or a negative one, means no delay; the field
// shows the delay in effect.
void SettingDialog::on_leDelaySave_editingFinished()
{
    setSaveDelay(std::max(0, ui->leDelaySave->text().trimmed().toInt(nullptr, 10)));
}

void SettingDialog::setSaveDelay(int ms)
{
    saveDelayMs = ms;
    ui->leDelaySave->setText(QString::number(ms));
    storeSetting(Keys::saveDelayMs, ms);
}

void SettingDialog::setFreezeImage(bool freeze)
{
    freezeDisplay = freeze;
    storeSetting(Keys::freezeImage, freeze);
}

void SettingDialog::writeFileType(SnapshotFileType type) { storeSetting(Keys::snapshotType, codeOf(type)); }

void SettingDialog::on_rbBMP_clicked() { writeFileType(SnapshotFileType::Bmp); }

void SettingDialog::on_rbJPG_clicked() { writeFileType(SnapshotFileType::Jpeg); }

void SettingDialog::on_rbPNG_clicked() { writeFileType(SnapshotFileType::Png); }

// The open port stays as it is: the main window opens the stored one at start-up.
void SettingDialog::on_cbCom_currentIndexChanged(QString arg1) { storeSetting(Keys::serialPort, arg1); }

void SettingDialog::on_leDTFormat_editingFinished()
{
    dateTimeFormat = ui->leDTFormat->text();
    host->setSceneDateTimeFormat(dateTimeFormat);
    storeSetting(Keys::dateTimeFormat, dateTimeFormat);
}

void SettingDialog::on_chkSave_clicked(bool checked)
{
    saveCapturedImage = checked;
    storeSetting(Keys::saveCaptured, checked);
}
