#include "SettingDialog.h"
#include "ui_SettingDialog.h"

#include "CapturePage.h"
#include "FeatureDialog.h"
#include "SensorPage.h"
#include "SettingHost.h"

#include <QAction>

SettingDialog::SettingDialog(QWidget* parent, SettingHost* host)
    : QDialog(parent)
    , ui(new Ui::SettingDialog)
    , cameraHost(*host)
{
    ui->setupUi(this);
    sensor = new SensorPage(*ui, *host, this);
    capture = new CapturePage(*ui, *this, *host, this);
}

// The pages go first: a field losing the focus as the widgets go would
// still call them, with the form's pointers gone.
SettingDialog::~SettingDialog()
{
    delete capture;
    delete sensor;
    delete ui;
}

void SettingDialog::refreshCameraControls() { sensor->refreshCameraControls(); }

void SettingDialog::refreshCameraControlsAndScale() { sensor->refreshCameraControlsAndScale(); }

int SettingDialog::currentDevice() const { return sensor->currentDevice(); }

void SettingDialog::retranslate()
{
    ui->retranslateUi(this);
    sensor->retranslate();
    capture->loadOptions();
    sensor->refreshCameraControlsAndScale();
}

void SettingDialog::offerWindowActions(QAction& save, QAction& features)
{
    addAction(&save);
    connect(&features, &QAction::triggered, this, [this] { FeatureDialog::run(parentWidget(), cameraHost); });
}

void SettingDialog::showEvent(QShowEvent* event)
{
    capture->loadMeasureOptions();
    QDialog::showEvent(event);
}

void SettingDialog::setSaveDelay(int ms) { capture->setSaveDelay(ms); }

int SettingDialog::saveDelay() const { return capture->saveDelay(); }

bool SettingDialog::saveCaptured() const { return capture->saveCaptured(); }

QString SettingDialog::dtFormat() const { return capture->dtFormat(); }
