#include "SensorPage.h"
#include "ui_SettingDialog.h"

#include "LinkShareControls.h"
#include "SettingHost.h"
#include "SettingKeys.h"
#include "SliderSpin.h"
#include "korvid2.h"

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

SensorPage::SensorPage(Ui::SettingDialog& form, SettingHost& owner, QObject* parent)
    : QObject(parent)
    , ui(form)
    , host(owner)
{
    // The page is made once at start: the cameras get their stored link
    // shares before anything reads them.
    LinkShareControls::applyStored(host);
    linkShare = new LinkShareControls(form, owner, this);
    buildParameters();
    connectControls();
    pairSpinBoxes();
    fillCameraList();
    // Connected after the list is filled, so the first selection is made once, explicitly.
    connect(ui.cbCamera, qOverload<int>(&QComboBox::currentIndexChanged), this, &SensorPage::selectCamera);
    fillPowerFrequencies();
    fillTriggerActivations();
    loadExposureScale(Keys::exposureScaleOnSelection);
    showColour();
    if (ui.cbCamera->count() > 0)
        selectCamera(0);
    ui.tabSensor->setEnabled(hasCamera());
}

void SensorPage::buildParameters()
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
        slider(ui.hsGamma, ui.lblGamm, both(CameraGetGamma, CameraSetGamma), hundredths),
        slider(ui.hsContrast, ui.lblContrast, both(CameraGetContrast, CameraSetContrast), hundredths),
        slider(ui.hsSaturation, ui.lblSaturation, both(CameraGetSaturation, CameraSetSaturation), hundredths),
        slider(ui.hsBlackLevel, ui.lblBlack, both(CameraGetBlackLevel, CameraSetBlackLevel), whole),
        slider(ui.hsAdvancedGain, ui.lblAdvancedGain, both(CameraGetAdvancedGain, CameraSetAdvancedGain), whole),
        // Switched by switchAutoGain, which also reads the gain reached.
        checkBox(ui.chkAutoGain, readOnly(CameraGetAGC)),
        slider(ui.hsGain, ui.lblGain, both(CameraGetGain, CameraSetGain), whole),
        // Switched by switchAutoExposure, which also reads the exposure reached.
        checkBox(ui.chkAutoExposure, readOnly(CameraGetAEC)),
        slider(ui.hsExposure, ui.lblExposure, both(CameraGetExposure, CameraSetExposure), exposureSteps),
        slider(ui.hsTimeOut, ui.lblTimeOut, both(CameraGetTimeout, CameraSetTimeout), whole),
        slider(ui.hsAETarget, ui.lblTarget, both(CameraGetAETarget, CameraSetAETarget), whole),
        // Switched by switchAntiFlicker, with the mains frequency.
        checkBox(ui.chkAntiFlicker, readOnly(CameraGetAntiFlicker),
                 [this](double mode) { showAntiFlicker(int(mode)); }),
        checkBox(ui.cbMirrorX, both(CameraGetMirrorX, CameraSetMirrorX)),
        checkBox(ui.cbMirrorY, both(CameraGetMirrorY, CameraSetMirrorY)),
        checkBox(ui.cbHighspeed, both(CameraGetHighspeed, CameraSetHighspeed)),
        slider(ui.hsFrameSpeed, ui.leFrameSpeed, both(CameraGetDelay, CameraSetDelay), hundreds, Label::Position),
        // Switched by switchTriggerMode, which lets the camera settle.
        checkBox(ui.cbSnapMode, readOnly(CameraGetSnapMode),
                 [this](double mode) { ui.cbSnapMode->setChecked(int(mode) == snapModeOn); }),
    };
}

void SensorPage::connectControls()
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
    connect(ui.cbResolution, qOverload<int>(&QComboBox::currentIndexChanged), this, &SensorPage::chooseResolution);
    connect(ui.cbTriggerSource, qOverload<int>(&QComboBox::currentIndexChanged), this, &SensorPage::chooseTriggerSource);
    connect(ui.cbTriggerActivation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SensorPage::chooseTriggerActivation);
    connect(ui.hsExposureScale, &QSlider::valueChanged, this, &SensorPage::changeExposureScale);
    connect(ui.chkAutoGain, &QCheckBox::toggled, this, &SensorPage::switchAutoGain);
    connect(ui.chkAutoExposure, &QCheckBox::toggled, this, &SensorPage::switchAutoExposure);
    connect(ui.chkAntiFlicker, &QCheckBox::toggled, this, &SensorPage::switchAntiFlicker);
    connect(ui.cbSnapMode, &QCheckBox::clicked, this, &SensorPage::switchTriggerMode);
    connect(ui.cbColour, &QCheckBox::toggled, this, &SensorPage::chooseColour);
    connect(ui.btnDefault, &QPushButton::clicked, this, &SensorPage::loadDefaults);
    connect(ui.btnSaveParam, &QPushButton::clicked, this, &SensorPage::saveParameters);
}

void SensorPage::pairSpinBoxes()
{
    const std::pair<QAbstractSlider*, QDoubleSpinBox*> pairs[] = {
        {ui.hsGamma, ui.sbGamma},       {ui.hsContrast, ui.sbContrast},     {ui.hsSaturation, ui.sbSaturation},
        {ui.hsBlackLevel, ui.sbBlackLevel}, {ui.hsAdvancedGain, ui.sbAdvancedGain}, {ui.hsGain, ui.sbGain},
        {ui.hsExposure, ui.sbExposure}, {ui.hsTimeOut, ui.sbTimeOut},       {ui.hsAETarget, ui.sbAETarget},
        {ui.hsFrameSpeed, ui.sbFrameSpeed},
    };
    for (const auto& [slider, spin] : pairs)
        SliderSpin::pair(slider, spin, parameterOf(slider).steps, this);
    SliderSpin::pair(ui.hsExposureScale, ui.sbExposureScale, &whole, this);
}

const CameraParameter& SensorPage::parameterOf(const QObject* control) const
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), [control](const CameraParameter& p) {
        return p.slider == control || p.checkBox == control;
    });
    Q_ASSERT(found != parameters.end());
    return *found;
}

void SensorPage::fillCameraList()
{
    ui.cbCamera->clear();
    if (host.demoCount() != 0)
        return;
    for (int slot = 0; slot < host.cameraCount(); ++slot)
        ui.cbCamera->addItem(cameraName(slot));
}

QString SensorPage::cameraName(int slot) const
{
    const QString serial = host.cameraSerial(slot);
    return serial.isEmpty() ? tr("Cam%1").arg(slot) : tr("Cam%1 %2").arg(slot).arg(serial);
}

void SensorPage::fillPowerFrequencies()
{
    ui.cbPowerFreq->clear();
    ui.cbPowerFreq->addItems({tr("50Hz"), tr("60Hz")});
    ui.cbPowerFreq->setCurrentIndex(0);
}

void SensorPage::fillTriggerActivations()
{
    const QSignalBlocker blocker(ui.cbTriggerActivation);
    const int current = std::max(ui.cbTriggerActivation->currentIndex(), 0);
    ui.cbTriggerActivation->clear();
    // In the order of the library's activation values.
    ui.cbTriggerActivation->addItems({tr("Rising edge"), tr("Falling edge")});
    ui.cbTriggerActivation->setCurrentIndex(current);
}

void SensorPage::showTrigger()
{
    const QSignalBlocker sources(ui.cbTriggerSource);
    const QSignalBlocker activations(ui.cbTriggerActivation);
    ui.cbTriggerSource->clear();
    int count = 0;
    if (hasCamera() && CameraGetTriggerSourceCount(device, &count) == KORVID2_OK) {
        for (int index = 0; index < count; ++index) {
            char name[64] = {};
            if (CameraGetTriggerSourceName(device, index, name, int(sizeof name) - 1) != KORVID2_OK)
                break;
            ui.cbTriggerSource->addItem(QString::fromUtf8(name));
        }
    }
    const bool choice = ui.cbTriggerSource->count() > 1;
    char current[64] = {};
    if (choice && CameraGetTriggerSource(device, current, int(sizeof current) - 1) == KORVID2_OK)
        ui.cbTriggerSource->setCurrentText(QString::fromUtf8(current));
    int activation = KORVID2_TRIGGER_RISING;
    if (choice)
        CameraGetTriggerActivation(device, &activation);
    ui.cbTriggerActivation->setCurrentIndex(activation == KORVID2_TRIGGER_FALLING ? 1 : 0);
    for (QWidget* control : {static_cast<QWidget*>(ui.cbTriggerSource), static_cast<QWidget*>(ui.cbTriggerActivation)})
        control->setEnabled(choice);
}

void SensorPage::chooseTriggerSource(int index)
{
    if (hasCamera() && index >= 0)
        CameraSetTriggerSource(device, ui.cbTriggerSource->itemText(index).toUtf8().constData());
}

void SensorPage::chooseTriggerActivation(int index)
{
    if (hasCamera() && index >= 0)
        CameraSetTriggerActivation(device, index == 1 ? KORVID2_TRIGGER_FALLING : KORVID2_TRIGGER_RISING);
}

void SensorPage::fillResolutions()
{
    const QSignalBlocker blocker(ui.cbResolution);
    ui.cbResolution->clear();
    int count = 0;
    if (CameraGetResolutionCount(device, &count) != KORVID2_OK)
        return;
    for (int index = 0; index < count; ++index) {
        int width = 0;
        int height = 0;
        if (CameraGetResolution(device, index, &width, &height) != KORVID2_OK)
            break;
        ui.cbResolution->addItem(QStringLiteral("%1*%2").arg(width).arg(height));
    }
}

void SensorPage::selectCamera(int index)
{
    if (index < 0 || index >= host.cameraCount())
        return;
    device = host.slotDevice(index);
    fillResolutions();
    showTrigger();
    refreshCameraControls();
    loadExposureScale(Keys::exposureScaleOnSelection);
}

void SensorPage::chooseResolution(int index)
{
    if (!hasCamera() || index < 0)
        return;
    int width = 0;
    int height = 0;
    if (CameraGetResolution(device, index, &width, &height) != KORVID2_OK)
        return;
    CameraSetResolution(device, index, &width, &height);
}

double SensorPage::storedExposureScale(const SettingKey<double>& key) const
{
    const double stored = host.settings().read(key);
    return std::isnan(stored) ? 1.0 : std::clamp(stored, 1.0, maxExposureScale);
}

// A slider that moves to the scale's integer part makes that integer the
// scale (and stores it); one that stood there already leaves the loaded
// scale in effect, a fraction or a value beyond the slider included, until
// the operator moves it. The label shows the scale in effect.
void SensorPage::loadExposureScale(const SettingKey<double>& key)
{
    exposureSteps.units = storedExposureScale(key);
    ui.hsExposureScale->setValue(CameraParameter::sliderPosition(ui.hsExposureScale, exposureSteps.units, 1));
    ui.lblExposureScale->setText(CameraParameter::realText(exposureSteps.units));
    SliderSpin::followSteps(ui.hsExposure, ui.sbExposure, exposureSteps);
}

void SensorPage::changeExposureScale(int value)
{
    exposureSteps.units = value;
    ui.lblExposureScale->setText(QString::number(value));
    host.settings().write(Keys::exposureScale, value);
    SliderSpin::followSteps(ui.hsExposure, ui.sbExposure, exposureSteps);
}

void SensorPage::refreshCameraControls()
{
    if (hasCamera()) {
        for (const CameraParameter& parameter : parameters)
            parameter.read(device);
    }
    linkShare->refresh();
}

void SensorPage::refreshCameraControlsAndScale()
{
    refreshCameraControls();
    loadExposureScale(Keys::exposureScale);
}

void SensorPage::retranslate()
{
    for (int slot = 0; slot < ui.cbCamera->count(); ++slot)
        ui.cbCamera->setItemText(slot, cameraName(slot));
    fillPowerFrequencies();
    fillTriggerActivations();
    showColour();
    // The refresh reads the exposure in whole steps of the stored scale.
    exposureSteps.units = std::trunc(storedExposureScale(Keys::exposureScale));
    SliderSpin::followSteps(ui.hsExposure, ui.sbExposure, exposureSteps);
}

void SensorPage::showColour()
{
    const QSignalBlocker blocker(ui.cbColour);
    ui.cbColour->setChecked(host.settings().read(Keys::colour) != 0);
}

// Capture threads read the choice when they start; flushed at once so that
// a start after a crash finds it too.
void SensorPage::chooseColour(bool on)
{
    host.settings().store(Keys::colour, on ? 1 : 0);
}

// The manual control starts from the value the automatic mode had reached,
// so the gain is read before automatic gain is switched off.
void SensorPage::switchAutoGain(bool on)
{
    if (!on && hasCamera())
        parameterOf(ui.hsGain).read(device);
    if (hasCamera())
        CameraSetAGC(device, on);
    ui.hsGain->setEnabled(!on);
}

void SensorPage::switchAutoExposure(bool on)
{
    if (!on && hasCamera()) {
        int exposure = 1;
        if (CameraGetExposure(device, &exposure) == KORVID2_OK)
            ui.lblExposure->setText(QString::number(exposure));
    }
    if (hasCamera())
        CameraSetAEC(device, on);
    ui.hsExposure->setEnabled(!on);
}

// The mains frequency takes effect when anti-flicker is next switched on.
void SensorPage::switchAntiFlicker(bool on)
{
    if (hasCamera())
        CameraSetAntiFlicker(device, on ? ui.cbPowerFreq->currentIndex() + 1 : 0);
}

// Off, or on at the mains frequency (1: 50 Hz, 2: 60 Hz); an unknown mode changes nothing.
void SensorPage::showAntiFlicker(int mode)
{
    if (mode == 0) {
        ui.chkAntiFlicker->setChecked(false);
    } else if (mode == 1 || mode == 2) {
        ui.cbPowerFreq->setCurrentIndex(mode - 1);
        ui.chkAntiFlicker->setChecked(true);
    }
}

// The camera needs a moment to enter trigger mode before it takes a trigger.
void SensorPage::switchTriggerMode(bool on)
{
    if (!hasCamera())
        return;
    if (on) {
        CameraSetSnapMode(device, snapModeOn);
        QThread::msleep(triggerModeSettleMs);
    } else {
        CameraSetSnapMode(device, snapModeOff);
    }
}

void SensorPage::withCapturePaused(const std::function<void()>& work)
{
    host.pauseVideo();
    work();
    host.streamVideo();
}

void SensorPage::loadDefaults()
{
    if (!hasCamera())
        return;
    withCapturePaused([this] {
        CameraLoadParameter(device, 0);
        refreshCameraControlsAndScale();
    });
}

void SensorPage::saveParameters()
{
    if (!hasCamera())
        return;
    withCapturePaused([this] { CameraSaveParameter(device, 0); });
}
