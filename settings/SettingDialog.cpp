#include "SettingDialog.h"
#include "ui_SettingDialog.h"

#include "Prompt.h"
#include "SensorPage.h"
#include "SerialPortChoices.h"
#include "SettingHost.h"
#include "SettingKeys.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <optional>

SettingDialog::SettingDialog(QWidget* parent, SettingHost* host)
    : QDialog(parent)
    , ui(new Ui::SettingDialog)
    , host(host)
{
    ui->setupUi(this);
    sensor = new SensorPage(*ui, *host, this);
    loadCaptureOptions();
    const SettingAccess options = host->settings();
    saveCapturedImage = options.read(Keys::saveCaptured);
    ui->chkSave->setChecked(saveCapturedImage);
}

SettingDialog::~SettingDialog() { delete ui; }

void SettingDialog::refreshCameraControls() { sensor->refreshCameraControls(); }

void SettingDialog::refreshCameraControlsAndScale() { sensor->refreshCameraControlsAndScale(); }

int SettingDialog::currentDevice() const { return sensor->currentDevice(); }

void SettingDialog::retranslate()
{
    ui->retranslateUi(this);
    sensor->retranslate();
    loadCaptureOptions();
    sensor->refreshCameraControlsAndScale();
}

void SettingDialog::fillSerialPorts(const QString& storedPort)
{
    const QStringList entries = SerialPortChoices::entries(SerialPortChoices::systemPorts(), storedPort);
    const QSignalBlocker blocker(ui->cbCom);
    ui->cbCom->clear();
    ui->cbCom->addItems(entries);
    ui->cbCom->setCurrentIndex(SerialPortChoices::currentIndex(entries, storedPort));
}

void SettingDialog::loadCaptureOptions()
{
    const SettingAccess options = host->settings();
    ui->leSavePath->setText(options.read(Keys::snapshotFolder));

    const std::optional<SnapshotFileType> type = snapshotFileTypeFromCode(options.read(Keys::snapshotType));
    if (type == SnapshotFileType::Bmp)
        ui->rbBMP->setChecked(true);
    else if (type == SnapshotFileType::Jpeg)
        ui->rbJPG->setChecked(true);
    else if (type == SnapshotFileType::Png)
        ui->rbPNG->setChecked(true);

    const int quality = options.read(Keys::snapshotQuality);
    ui->lbQuality->setText(QString::number(quality));
    ui->sdQuality->setValue(quality);

    fillSerialPorts(options.read(Keys::serialPort));

    saveDelayMs = options.read(Keys::saveDelayMs);
    ui->leDelaySave->setText(QString::number(saveDelayMs));

    dateTimeFormat = options.read(Keys::dateTimeFormat);
    ui->leDTFormat->setText(dateTimeFormat);
    loadMeasureOptions();
}

void SettingDialog::loadMeasureOptions()
{
    const SettingAccess options = host->settings();
    const QSignalBlocker blocker(ui->dsbPixelsPerMm);
    ui->dsbPixelsPerMm->setValue(std::max(0.0, options.read(Keys::pixelsPerMm)));
    ui->cbLabelUnits->setCurrentIndex(std::clamp(options.read(Keys::labelUnits), 0, ui->cbLabelUnits->count() - 1));
}

void SettingDialog::showEvent(QShowEvent* event)
{
    loadMeasureOptions();
    QDialog::showEvent(event);
}

// The field rounds a measured scale to its decimals: leaving it unchanged
// keeps the stored scale as it was measured.
void SettingDialog::on_dsbPixelsPerMm_editingFinished()
{
    const double shown = ui->dsbPixelsPerMm->value();
    const double stored = host->settings().read(Keys::pixelsPerMm);
    if (std::abs(shown - stored) <= 0.5 * std::pow(10.0, -ui->dsbPixelsPerMm->decimals()))
        return;
    host->settings().store(Keys::pixelsPerMm, shown);
    host->applyMeasureUnits();
}

void SettingDialog::on_cbLabelUnits_activated(int index)
{
    host->settings().store(Keys::labelUnits, index);
    host->applyMeasureUnits();
}

void SettingDialog::on_btnSelectPath_clicked()
{
    const QString folder = Prompt::existingDirectory(this, tr("Open Directory"), ui->leSavePath->text());
    if (folder.isNull())
        return;
    ui->leSavePath->setText(folder);
    host->settings().store(Keys::snapshotFolder, folder);
}

// A folder typed by hand counts as one chosen; whether it can be written
// to shows at the next snapshot, as for a chosen one.
void SettingDialog::on_leSavePath_editingFinished()
{
    const QString folder = ui->leSavePath->text().trimmed();
    if (folder == host->settings().read(Keys::snapshotFolder))
        return;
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

void SettingDialog::writeFileType(SnapshotFileType type) { host->settings().store(Keys::snapshotType, codeOf(type)); }

void SettingDialog::on_rbBMP_clicked() { writeFileType(SnapshotFileType::Bmp); }

void SettingDialog::on_rbJPG_clicked() { writeFileType(SnapshotFileType::Jpeg); }

void SettingDialog::on_rbPNG_clicked() { writeFileType(SnapshotFileType::Png); }

// The window listens on the chosen port at once.
void SettingDialog::on_cbCom_currentIndexChanged(QString arg1)
{
    host->settings().store(Keys::serialPort, arg1);
    host->applySerialPort();
}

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
