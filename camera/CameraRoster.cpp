#include "CameraRoster.h"

#include "CaptureThread.h"
#include "Prompt.h"
#include "SignalWatch.h"
#include "SlotAssignment.h"
#include "korvid2.h"

#include <QDebug>
#include <QSettings>

CameraRoster::CameraRoster(QSettings& settingsStore, SlotAssignment::Outcome& found, QWidget* parentForPrompts,
                           QObject* parent)
    : QObject(parent)
    , store(settingsStore)
    , assignment(found)
    , promptParent(parentForPrompts)
{
    timer.setInterval(int(SignalWatch::reopenEveryMs));
    connect(&timer, &QTimer::timeout, this, &CameraRoster::look);
}

void CameraRoster::start(const QVector<CaptureThread*>& slotThreads, int deviceCount, int timeout)
{
    threads = slotThreads;
    devices = deviceCount;
    timeoutMs = timeout;
    if (waiting())
        timer.start();
}

void CameraRoster::stop() { timer.stop(); }

QVector<int> CameraRoster::freeDevices() const
{
    QVector<int> free;
    for (int device = 0; device < devices; ++device) {
        if (!assignment.devices.contains(device) && !declined.contains(device))
            free << device;
    }
    return free;
}

void CameraRoster::look()
{
    // The question to the operator runs an event loop, in which the timer fires again.
    if (looking)
        return;
    looking = true;
    for (int device : freeDevices()) {
        if (!waiting())
            break;
        const QString found = open(device);
        if (!found.isEmpty() && !placed(device, found))
            CameraFree(device);
    }
    looking = false;
    if (!waiting())
        timer.stop();
}

QString CameraRoster::open(int device) const
{
    // Released first: a device that failed to open, or was lost, opens only afresh.
    CameraFree(device);
    if (CameraInit(device) != KORVID2_OK)
        return QString();
    CameraSetTimeout(device, timeoutMs);
    const QString found = SlotAssignment::readSerial(device);
    if (found.isEmpty())
        CameraFree(device);
    return found;
}

bool CameraRoster::placed(int device, const QString& found)
{
    QVector<bool> served;
    for (int slotDevice : assignment.devices)
        served << (slotDevice >= 0);
    const SlotAssignment::Arrival arrival = SlotAssignment::placeArrival(assignment.serials, served, found);
    switch (arrival.kind) {
    case SlotAssignment::Arrival::Kind::Configured:
        join(arrival.slot, device, found);
        return true;
    case SlotAssignment::Arrival::Kind::EmptySlot:
        SlotAssignment::storeSerial(store, arrival.slot, found);
        join(arrival.slot, device, found);
        return true;
    case SlotAssignment::Arrival::Kind::Offered:
        if (!operatorAccepts(arrival.slot, found)) {
            declined.insert(device);
            return false;
        }
        // The slot may have been served while the operator thought.
        if (assignment.device(arrival.slot) >= 0)
            return false;
        SlotAssignment::storeSerial(store, arrival.slot, found);
        join(arrival.slot, device, found);
        return true;
    case SlotAssignment::Arrival::Kind::Ignored:
        break;
    }
    return false;
}

bool CameraRoster::operatorAccepts(int slot, const QString& found) const
{
    const QString text = tr("Camera %1 (%2) is not connected, but camera %3, which belongs to no slot, is. "
                            "Use %3 as camera %1 from now on?")
                             .arg(slot)
                             .arg(assignment.serial(slot), found);
    return Prompt::question(promptParent, tr("New camera"), text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void CameraRoster::join(int slot, int device, const QString& found)
{
    CameraLoadParameter(device, 0);
    assignment.serve(slot, device, found);
    if (CaptureThread* thread = threads.value(slot))
        thread->useCamera(device, found);
    qDebug() << "camera" << found << "joins slot" << slot << "on device" << device;
    emit cameraJoined(slot, device, found);
}
