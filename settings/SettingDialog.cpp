#include "SettingDialog.h"
#include "ui_SettingDialog.h"

#include "Prompt.h"
#include "SerialPortChoices.h"
#include "SettingHost.h"
#include "SettingKeys.h"
#include "korvid2.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

constexpr int snapModeOn = 2;
constexpr int snapModeOff = 1;
constexpr int triggerModeSettleMs = 200;

// Keeps the exposure in int range at the slider's far end.
constexpr double maxExposureScale = 100000;

constexpr SliderSteps whole{1, 1};
constexpr SliderSteps hundredths{1, 100};
constexpr SliderSteps hundreds{100, 1};

} // namespace

SettingDialog::SettingDialog(QWidget* parent, SettingHost* host)
    : QDialog(parent)
    , ui(new Ui::SettingDialog)
    , host(host)
{
    ui->setupUi(this);
    buildCameraParameters();
    connectCameraParameters();
    fillCameraList();
    connect(ui->cbCamera, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingDialog::on_cbCamera_currentIndexChanged);

    fillPowerFrequencies();
    loadCaptureOptions();
    loadExposureScale(1);
    if (ui->cbCamera->count() > 0)
        on_cbCamera_currentIndexChanged(0);
    ui->tabSensor->setEnabled(hasCamera());

    const SettingAccess options = host->settings();
    saveCapturedImage = options.read(Keys::saveCaptured);
    ui->chkSave->setChecked(saveCapturedImage);
    freezeDisplay = options.read(Keys::freezeImage);
}

SettingDialog::~SettingDialog() { delete ui; }

void SettingDialog::buildCameraParameters()
{
    using Label = CameraParameter::Label;
    const auto slider = [](QAbstractSlider* control, QLabel* label, LibraryAccess library, const SliderSteps& steps,
                           Label shows = Label::Value) {
        return CameraParameter::ofSlider(control, label, std::move(library), steps, shows);
    };
    const auto checkBox = [](QAbstractButton* box, LibraryAccess library, std::function<void(double)> show = {}) {
        return CameraParameter::ofCheckBox(box, std::move(library), std::move(show));
    };
    const auto both = [](auto get, auto set) { return LibraryAccess::of(get, set); };
    const auto readOnly = [](auto get) { return LibraryAccess::readOnly(get); };
    parameters = {
        slider(ui->hsGamma, ui->lblGamm, both(CameraGetGamma, CameraSetGamma), hundredths),
        slider(ui->hsContrast, ui->lblContrast, both(CameraGetContrast, CameraSetContrast), hundredths),
        slider(ui->hsSaturation, ui->lblSaturation, both(CameraGetSaturation, CameraSetSaturation), hundredths),
        slider(ui->hsBlackLevel, ui->lblBlack, both(CameraGetBlackLevel, CameraSetBlackLevel), whole),
        slider(ui->hsAdvancedGain, ui->lblAdvancedGain, both(CameraGetAdvancedGain, CameraSetAdvancedGain), whole),
        // Switched by on_chkAutoGain_toggled, which also reads the gain reached.
        checkBox(ui->chkAutoGain, readOnly(CameraGetAGC)),
        slider(ui->hsGain, ui->lblGain, both(CameraGetGain, CameraSetGain), whole),
        // Switched by on_chkAutoExposure_toggled, which also reads the exposure reached.
        checkBox(ui->chkAutoExposure, readOnly(CameraGetAEC)),
        slider(ui->hsExposure, ui->lblExposure, both(CameraGetExposure, CameraSetExposure), exposureSteps),
        slider(ui->hsTimeOut, ui->lblTimeOut, both(CameraGetTimeout, CameraSetTimeout), whole, Label::ValueWhenRead),
        slider(ui->hsAETarget, ui->lblTarget, both(CameraGetAETarget, CameraSetAETarget), whole),
        // Switched by on_chkAntiFlicker_toggled with the mains frequency.
        checkBox(ui->chkAntiFlicker, readOnly(CameraGetAntiFlicker),
                 [this](double mode) { showAntiFlicker(int(mode)); }),
        checkBox(ui->cbMirrorX, both(CameraGetMirrorX, CameraSetMirrorX)),
        checkBox(ui->cbMirrorY, both(CameraGetMirrorY, CameraSetMirrorY)),
        checkBox(ui->cbHighspeed, both(CameraGetHighspeed, CameraSetHighspeed)),
        slider(ui->hsFrameSpeed, ui->leFrameSpeed, both(CameraGetDelay, CameraSetDelay), hundreds, Label::Position),
        // Switched by on_cbSnapMode_clicked, which lets the camera settle.
        checkBox(ui->cbSnapMode, readOnly(CameraGetSnapMode),
                 [this](double mode) { ui->cbSnapMode->setChecked(int(mode) == snapModeOn); }),
    };
}

void SettingDialog::connectCameraParameters()
{
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const CameraParameter& parameter = parameters[index];
        if (!parameter.library.set)
            continue;
        if (parameter.slider)
            connect(parameter.slider, &QAbstractSlider::valueChanged, this,
                    [this, index](int position) { parameters[index].sendPosition(position, device); });
        else
            connect(parameter.checkBox, &QAbstractButton::toggled, this,
                    [this, index](bool checked) { parameters[index].sendChecked(checked, device); });
    }
}

const CameraParameter& SettingDialog::parameterOf(const QObject* control) const
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), [control](const CameraParameter& p) {
        return p.slider == control || p.checkBox == control;
    });
    Q_ASSERT(found != parameters.end());
    return *found;
}

// Off, or on at the mains frequency (1: 50 Hz, 2: 60 Hz); an unknown mode changes nothing.
void SettingDialog::showAntiFlicker(int mode)
{
    if (mode == 0) {
        ui->chkAntiFlicker->setChecked(false);
    } else if (mode == 1 || mode == 2) {
        ui->cbPowerFreq->setCurrentIndex(mode - 1);
        ui->chkAntiFlicker->setChecked(true);
    }
}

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
    const double stored = host->settings().read(Keys::exposureScale, defaultScale);
    return std::isnan(stored) ? 1.0 : std::clamp(stored, 1.0, maxExposureScale);
}

// A slider that moves to the scale's integer part makes that integer the
// scale (and stores it); one that stood there already leaves the loaded
// scale in effect, a fraction or a value beyond the slider included, until
// the operator moves it. The label shows the scale in effect.
void SettingDialog::loadExposureScale(double defaultScale)
{
    exposureSteps.units = storedExposureScale(defaultScale);
    ui->hsExposureScale->setValue(CameraParameter::sliderPosition(ui->hsExposureScale, exposureSteps.units, 1));
    ui->lblExposureScale->setText(CameraParameter::realText(exposureSteps.units));
}

void SettingDialog::refreshCameraControls()
{
    if (!hasCamera())
        return;
    for (const CameraParameter& parameter : parameters)
        parameter.read(device);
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
    exposureSteps.units = std::trunc(storedExposureScale(2));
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

// The manual control starts from the value the automatic mode had reached,
// so the gain is read before automatic gain is switched off.
void SettingDialog::on_chkAutoGain_toggled(bool checked)
{
    if (!checked && hasCamera())
        parameterOf(ui->hsGain).read(device);
    if (hasCamera())
        CameraSetAGC(device, checked);
    ui->hsGain->setEnabled(!checked);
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

void SettingDialog::on_hsExposureScale_valueChanged(int value)
{
    exposureSteps.units = value;
    ui->lblExposureScale->setText(QString::number(value));
    host->settings().write(Keys::exposureScale, value);
}

// The mains frequency takes effect when anti-flicker is next switched on.
void SettingDialog::on_chkAntiFlicker_toggled(bool checked)
{
    if (hasCamera())
        CameraSetAntiFlicker(device, checked ? ui->cbPowerFreq->currentIndex() + 1 : 0);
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
    const SettingAccess options = host->settings();
    ui->leSavePath->setText(options.read(Keys::snapshotFolder));

    const int type = options.read(Keys::snapshotType);
    if (type == 0)
        ui->rbBMP->setChecked(true);
    else if (type == 1)
        ui->rbJPG->setChecked(true);
    else if (type == 2)
        ui->rbPNG->setChecked(true);

    const int quality = options.read(Keys::snapshotQuality);
    ui->lbQuality->setText(QString::number(quality));
    ui->sdQuality->setValue(quality);

    fillSerialPorts(options.read(Keys::serialPort));

    saveDelayMs = options.read(Keys::saveDelayMs);
    ui->leDelaySave->setText(QString::number(saveDelayMs));

    dateTimeFormat = options.read(Keys::dateTimeFormat);
    ui->leDTFormat->setText(dateTimeFormat);
}

void SettingDialog::on_btnSelectPath_clicked()
{
    const QString folder = Prompt::existingDirectory(this, tr("Open Directory"), ui->leSavePath->text());
    if (folder.isNull())
        return;
    ui->leSavePath->setText(folder);
    host->settings().store(Keys::snapshotFolder, folder);
}

void SettingDialog::on_sdQuality_valueChanged(int value)
{
    ui->lbQuality->setText(QString::number(value));
    host->settings().store(Keys::snapshotQuality, value);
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
    host->settings().store(Keys::saveDelayMs, ms);
}

void SettingDialog::setFreezeImage(bool freeze)
{
    freezeDisplay = freeze;
    host->settings().store(Keys::freezeImage, freeze);
}

void SettingDialog::writeFileType(int type) { host->settings().store(Keys::snapshotType, type); }

void SettingDialog::on_rbBMP_clicked() { writeFileType(0); }

void SettingDialog::on_rbJPG_clicked() { writeFileType(1); }

void SettingDialog::on_rbPNG_clicked() { writeFileType(2); }

// The open port stays as it is: the main window opens the stored one at start-up.
void SettingDialog::on_cbCom_currentIndexChanged(QString arg1) { host->settings().store(Keys::serialPort, arg1); }

void SettingDialog::on_leDTFormat_editingFinished()
{
    dateTimeFormat = ui->leDTFormat->text();
    host->setSceneDateTimeFormat(dateTimeFormat);
    host->settings().store(Keys::dateTimeFormat, dateTimeFormat);
}

void SettingDialog::on_chkSave_clicked(bool checked)
{
    saveCapturedImage = checked;
    host->settings().store(Keys::saveCaptured, checked);
}
