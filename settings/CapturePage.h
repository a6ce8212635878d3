// The settings dialog's "Capture" tab: the snapshot folder, file type and
// quality, the serial port and its framing, the trigger's delay, the date-time
// format, whether a trigger saves at all, and the measuring scale and units;
// every change is stored in the settings file at once.
#pragma once

#include "SnapshotFileType.h"

#include <QObject>
#include <QString>

class QWidget;
class SerialLineControls;
class SettingHost;

namespace Ui {
class SettingDialog;
}

class CapturePage : public QObject
{
    Q_OBJECT

public:
    // `dialog` parents the folder chooser.
    CapturePage(Ui::SettingDialog& ui, QWidget& dialog, SettingHost& host, QObject* parent);

    // Shows the stored options.
    void loadOptions();
    // The scale may have been measured since: shown afresh each time the dialog shows.
    void loadMeasureOptions();

    void setSaveDelay(int ms);
    int saveDelay() const { return saveDelayMs; }
    bool saveCaptured() const { return saveCapturedImage; }
    QString dtFormat() const { return dateTimeFormat; }

private:
    void connectControls();
    void fillSerialPorts(const QString& storedPort);
    void writeFileType(SnapshotFileType type);
    void choosePath();
    void takeTypedPath();
    void takeTypedDelay();
    void chooseSerialPort(int index);
    void takeDateTimeFormat();
    void switchSaving(bool on);
    void takePixelsPerMm();
    void chooseLabelUnits(int index);

    Ui::SettingDialog& ui;
    QWidget& dialog;
    SettingHost& host;
    SerialLineControls* serialLine;
    int saveDelayMs = 0;
    QString dateTimeFormat;
    bool saveCapturedImage = true;
};
