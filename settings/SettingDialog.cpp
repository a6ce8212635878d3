#include "SettingDialog.h"
#include "ui_SettingDialog.h"

#include "Prompt.h"
#include "SensorPage.h"
#include "SerialPortChoices.h"
#include "SettingHost.h"
#include "SettingKeys.h"

#include <QSignalBlocker>

#include <algorithm>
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
    freezeDisplay = options.read(Keys::freezeImage);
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

void SettingDialog::writeFileType(SnapshotFileType type) { host->settings().store(Keys::snapshotType, codeOf(type)); }

void SettingDialog::on_rbBMP_clicked() { writeFileType(SnapshotFileType::Bmp); }

void SettingDialog::on_rbJPG_clicked() { writeFileType(SnapshotFileType::Jpeg); }

void SettingDialog::on_rbPNG_clicked() { writeFileType(SnapshotFileType::Png); }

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
