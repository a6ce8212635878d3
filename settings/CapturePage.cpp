#include "CapturePage.h"
#include "ui_SettingDialog.h"

#include "Prompt.h"
#include "SerialLineControls.h"
#include "SerialPortChoices.h"
#include "SettingHost.h"
#include "SettingKeys.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <optional>

CapturePage::CapturePage(Ui::SettingDialog& form, QWidget& owner, SettingHost& settingHost, QObject* parent)
    : QObject(parent)
    , ui(form)
    , dialog(owner)
    , host(settingHost)
    , serialLine(new SerialLineControls(form, settingHost, this))
{
    // Before the options are shown: a stored quality beyond the slider's range
    // is stored again as the slider takes it.
    connectControls();
    loadOptions();
    saveCapturedImage = host.settings().read(Keys::saveCaptured);
    ui.chkSave->setChecked(saveCapturedImage);
}

void CapturePage::connectControls()
{
    connect(ui.btnSelectPath, &QAbstractButton::clicked, this, &CapturePage::choosePath);
    connect(ui.leSavePath, &QLineEdit::editingFinished, this, &CapturePage::takeTypedPath);
    // A value typed moves the slider, which stores it.
    connect(ui.sbQuality, qOverload<int>(&QSpinBox::valueChanged), ui.sdQuality, &QSlider::setValue);
    connect(ui.sdQuality, &QAbstractSlider::valueChanged, this, [this](int value) {
        ui.lbQuality->setText(QString::number(value));
        ui.sbQuality->setValue(value);
        host.settings().store(Keys::snapshotQuality, value);
    });
    connect(ui.leDelaySave, &QLineEdit::editingFinished, this, &CapturePage::takeTypedDelay);
    connect(ui.rbBMP, &QAbstractButton::clicked, this, [this] { writeFileType(SnapshotFileType::Bmp); });
    connect(ui.rbJPG, &QAbstractButton::clicked, this, [this] { writeFileType(SnapshotFileType::Jpeg); });
    connect(ui.rbPNG, &QAbstractButton::clicked, this, [this] { writeFileType(SnapshotFileType::Png); });
    connect(ui.cbCom, qOverload<int>(&QComboBox::currentIndexChanged), this, &CapturePage::chooseSerialPort);
    connect(ui.leDTFormat, &QLineEdit::editingFinished, this, &CapturePage::takeDateTimeFormat);
    connect(ui.chkSave, &QAbstractButton::clicked, this, &CapturePage::switchSaving);
    connect(ui.dsbPixelsPerMm, &QAbstractSpinBox::editingFinished, this, &CapturePage::takePixelsPerMm);
    connect(ui.cbLabelUnits, qOverload<int>(&QComboBox::activated), this, &CapturePage::chooseLabelUnits);
}

void CapturePage::fillSerialPorts(const QString& storedPort)
{
    const QStringList entries = SerialPortChoices::entries(SerialPortChoices::systemPorts(), storedPort);
    const QSignalBlocker blocker(ui.cbCom);
    ui.cbCom->clear();
    ui.cbCom->addItems(entries);
    ui.cbCom->setCurrentIndex(SerialPortChoices::currentIndex(entries, storedPort));
}

void CapturePage::loadOptions()
{
    const SettingAccess options = host.settings();
    ui.leSavePath->setText(options.read(Keys::snapshotFolder));

    const std::optional<SnapshotFileType> type = snapshotFileTypeFromCode(options.read(Keys::snapshotType));
    if (type == SnapshotFileType::Bmp)
        ui.rbBMP->setChecked(true);
    else if (type == SnapshotFileType::Jpeg)
        ui.rbJPG->setChecked(true);
    else if (type == SnapshotFileType::Png)
        ui.rbPNG->setChecked(true);

    const int quality = options.read(Keys::snapshotQuality);
    ui.lbQuality->setText(QString::number(quality));
    ui.sdQuality->setValue(quality);
    ui.sbQuality->setValue(ui.sdQuality->value());

    fillSerialPorts(options.read(Keys::serialPort));
    serialLine->load();

    saveDelayMs = std::clamp(options.read(Keys::saveDelayMs), 0, Keys::longestSaveDelayMs);
    ui.leDelaySave->setText(QString::number(saveDelayMs));

    dateTimeFormat = options.read(Keys::dateTimeFormat);
    ui.leDTFormat->setText(dateTimeFormat);
    loadMeasureOptions();
}

void CapturePage::loadMeasureOptions()
{
    const SettingAccess options = host.settings();
    const QSignalBlocker blocker(ui.dsbPixelsPerMm);
    ui.dsbPixelsPerMm->setValue(std::max(0.0, options.read(Keys::pixelsPerMm)));
    ui.cbLabelUnits->setCurrentIndex(std::clamp(options.read(Keys::labelUnits), 0, ui.cbLabelUnits->count() - 1));
}

// The field rounds a measured scale to its decimals: leaving it unchanged
// keeps the stored scale as it was measured.
void CapturePage::takePixelsPerMm()
{
    const double shown = ui.dsbPixelsPerMm->value();
    const double stored = host.settings().read(Keys::pixelsPerMm);
    if (std::abs(shown - stored) <= 0.5 * std::pow(10.0, -ui.dsbPixelsPerMm->decimals()))
        return;
    host.settings().store(Keys::pixelsPerMm, shown);
    host.applyMeasureUnits();
}

void CapturePage::chooseLabelUnits(int index)
{
    host.settings().store(Keys::labelUnits, index);
    host.applyMeasureUnits();
}

void CapturePage::choosePath()
{
    const QString folder = Prompt::existingDirectory(&dialog, tr("Open Directory"), ui.leSavePath->text());
    if (folder.isNull())
        return;
    ui.leSavePath->setText(folder);
    host.settings().store(Keys::snapshotFolder, folder);
}

// A folder typed by hand counts as one chosen; whether it can be written
// to shows at the next snapshot, as for a chosen one.
void CapturePage::takeTypedPath()
{
    const QString folder = ui.leSavePath->text().trimmed();
    if (folder == host.settings().read(Keys::snapshotFolder))
        return;
    host.settings().store(Keys::snapshotFolder, folder);
}

// A text that is no number, or a negative one, means no delay, and a longer
// one than the longest is that; the field shows the delay in effect.
void CapturePage::takeTypedDelay()
{
    setSaveDelay(std::clamp(ui.leDelaySave->text().trimmed().toInt(nullptr, 10), 0, Keys::longestSaveDelayMs));
}

void CapturePage::setSaveDelay(int ms)
{
    saveDelayMs = ms;
    ui.leDelaySave->setText(QString::number(ms));
    host.settings().store(Keys::saveDelayMs, ms);
}

void CapturePage::writeFileType(SnapshotFileType type) { host.settings().store(Keys::snapshotType, codeOf(type)); }

// The window listens on the chosen port at once.
void CapturePage::chooseSerialPort(int index)
{
    host.settings().store(Keys::serialPort, ui.cbCom->itemText(index));
    host.applySerialPort();
}

void CapturePage::takeDateTimeFormat()
{
    dateTimeFormat = ui.leDTFormat->text();
    host.setSceneDateTimeFormat(dateTimeFormat);
    host.settings().store(Keys::dateTimeFormat, dateTimeFormat);
}

void CapturePage::switchSaving(bool on)
{
    saveCapturedImage = on;
    host.settings().store(Keys::saveCaptured, on);
}
