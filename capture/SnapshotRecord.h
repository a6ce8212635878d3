#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What made a snapshot.
enum class SnapshotTrigger { Toolbar, Hotkey, Serial, Barcode, WindowMessage, SaveSingle };

// The trigger as the file and the log name it: "toolbar", "hotkey", ...
QString triggerName(SnapshotTrigger trigger);

// One camera in use: its slot and serial number.
struct SnapshotCamera
{
    int slot = 0;
    QString serial;
};

// The conditions a snapshot was taken under, written into the file and the
// folder's log so that a picture can be traced back to them.
struct SnapshotRecord
{
    QDateTime time;
    SnapshotTrigger trigger = SnapshotTrigger::Toolbar;
    QString barcode; // empty when none was typed
    QList<SnapshotCamera> cameras;
    bool calibrated = false;
    // The seam figures of the calibration in use ("0-1 0.4 px, 1-2 0.6 px");
    // empty when they were not measured.
    QString seams;
    QString program; // name and version

    // "Key: value" lines in UTF-8: Time, Trigger, Barcode (when there is
    // one), Cameras, Calibration and Program.
    QByteArray comment() const;

    // ISO 8601 with milliseconds and the offset from UTC.
    QString timeText() const;
};
