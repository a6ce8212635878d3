#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include "SlotAssignment.h"

class CaptureThread;
class QSettings;
class QWidget;

// The cameras serving the slots while the program runs. A slot whose camera
// was not there at start keeps looking for it: the devices that serve no
// slot are opened now and then, and one that turns up joins the slot it
// belongs to (SlotAssignment::placeArrival). A camera of no slot is offered
// to a slot whose camera is missing; the operator decides, once a camera.
class CameraRoster : public QObject
{
    Q_OBJECT

public:
    // `assignment` as SlotAssignment::assign found it, kept up to date as
    // cameras join; `promptParent` parents the question put to the operator.
    CameraRoster(QSettings& store, SlotAssignment::Outcome& assignment, QWidget* promptParent,
                 QObject* parent = nullptr);

    // Devices 0 to `deviceCount` - 1 may be looked at; a camera that joins
    // is handed to its slot's thread, where there is one. Looking starts when a slot waits.
    void start(const QVector<CaptureThread*>& slotThreads, int deviceCount, int timeoutMs);
    void stop();

    // -1 while the slot's camera is not there.
    int device(int slot) const { return assignment.device(slot); }
    // The serial number the slot's camera has, or waits for; empty for a slot that takes the next camera.
    QString serial(int slot) const { return assignment.serial(slot); }
    bool waiting() const { return assignment.devices.contains(-1); }

public slots:
    // Opens each device that serves no slot and places the camera found there.
    void look();

signals:
    // `device` now serves `slot`, opened, with its time-out and its stored parameters.
    void cameraJoined(int slot, int device, const QString& serial);

private:
    QVector<int> freeDevices() const;
    // The serial number of the camera at `device`, opened; empty, and released, when none answers.
    QString open(int device) const;
    bool placed(int device, const QString& serial);
    bool operatorAccepts(int slot, const QString& serial) const;
    void join(int slot, int device, const QString& serial);

    QSettings& store;
    SlotAssignment::Outcome& assignment;
    QWidget* promptParent;
    QTimer timer;
    QVector<CaptureThread*> threads;
    int devices = 0;
    int timeoutMs = 0;
    // Devices whose camera the operator did not want: not opened again.
    QSet<int> declined;
    bool looking = false;
};
