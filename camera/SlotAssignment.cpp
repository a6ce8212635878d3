#include "SlotAssignment.h"

#include "SettingKeys.h"
#include "korvid2.h"

#include <QDebug>

#include <algorithm>

int SlotAssignment::slotCount(int attached, int cameraLimit, int demoCount)
{
    const int cameras = std::min(std::min(attached, maxSlots), cameraLimit);
    const int demo = std::clamp(demoCount, 0, maxSlots);
    if (demo >= 1 && cameras <= 0)
        return demo;
    return std::max(cameras, 0);
}

int SlotAssignment::slotCount(int attached, int cameraLimit, int demoCount, const QStringList& configured)
{
    const int counted = slotCount(attached, cameraLimit, demoCount);
    if (std::clamp(demoCount, 0, maxSlots) >= 1)
        return counted;
    int lastConfigured = 0;
    for (int slot = 0; slot < configured.size() && slot < maxSlots; ++slot) {
        if (!configured[slot].isEmpty())
            lastConfigured = slot + 1;
    }
    return std::max(counted, std::min(lastConfigured, std::max(cameraLimit, 0)));
}

SlotAssignment::Arrival SlotAssignment::placeArrival(const QStringList& slotSerials, const QVector<bool>& served,
                                                     const QString& serial)
{
    Arrival arrival;
    if (serial.isEmpty())
        return arrival;
    const int count = int(served.size());
    const int own = int(slotSerials.mid(0, count).indexOf(serial));
    if (own >= 0) {
        if (!served[own])
            arrival = {Arrival::Kind::Configured, own};
        return arrival;
    }
    for (int slot = 0; slot < count; ++slot) {
        if (!served[slot] && slotSerials.value(slot).isEmpty())
            return {Arrival::Kind::EmptySlot, slot};
    }
    for (int slot = 0; slot < count; ++slot) {
        if (!served[slot])
            return {Arrival::Kind::Offered, slot};
    }
    return arrival;
}

QString SlotAssignment::readSerial(int device)
{
    char serial[serialLength + 4] = {};
    CameraReadSerialNumber(device, serial, serialLength);
    serial[serialLength] = '\0';
    return QString::fromLatin1(serial);
}

QStringList SlotAssignment::openDevices(int count, int timeoutMs)
{
    QStringList serials;
    for (int device = 0; device < count; ++device) {
        CameraInit(device);
        CameraSetTimeout(device, timeoutMs);
        serials << readSerial(device);
    }
    return serials;
}

int SlotAssignment::deviceWithSerial(const QStringList& deviceSerials, const QString& serial)
{
    return int(deviceSerials.indexOf(serial));
}

QStringList SlotAssignment::configuredSerials(const QSettings& store)
{
    QStringList configured;
    for (int slot = 0; slot < maxSlots; ++slot)
        configured << readSetting(store, Keys::cameraSerial(slot));
    return configured;
}

SlotAssignment::Outcome SlotAssignment::assign(QSettings& store, const QStringList& deviceSerials, int count,
                                               bool demo)
{
    QStringList configured = configuredSerials(store);
    for (int device = 0; device < deviceSerials.size(); ++device)
        qDebug() << deviceSerials[device] << configured.value(device);

    Outcome outcome;
    if (demo) {
        for (int slot = 0; slot < count; ++slot)
            outcome.devices << slot;
        return outcome;
    }
    const bool firstRun = std::all_of(configured.begin(), configured.end(), [](const QString& serial) {
        return serial.isEmpty();
    });
    if (firstRun && count > 0) {
        for (int device = 0; device < count; ++device) {
            writeSetting(store, Keys::cameraSerial(device), deviceSerials.value(device));
            configured[device] = deviceSerials.value(device);
        }
        store.sync();
    }
    outcome.devices.fill(-1, count);
    QVector<bool> served(count, false);
    // Each device serves one slot at most, its own first.
    QVector<bool> taken(int(deviceSerials.size()), false);
    for (int slot = 0; slot < count; ++slot) {
        const int device = configured[slot].isEmpty() ? -1 : deviceWithSerial(deviceSerials, configured[slot]);
        if (device >= 0 && !taken[device]) {
            outcome.devices[slot] = device;
            served[slot] = taken[device] = true;
        }
    }
    for (int device = 0; device < deviceSerials.size(); ++device) {
        if (taken[device])
            continue;
        const Arrival arrival = placeArrival(configured, served, deviceSerials[device]);
        if (arrival.kind != Arrival::Kind::EmptySlot)
            continue;
        storeSerial(store, arrival.slot, deviceSerials[device]);
        configured[arrival.slot] = deviceSerials[device];
        outcome.devices[arrival.slot] = device;
        served[arrival.slot] = taken[device] = true;
    }
    outcome.serials = configured.mid(0, count);
    for (int slot = 0; slot < count; ++slot) {
        if (!served[slot]) {
            qDebug() << "camera" << slot << "not attached:" << configured.value(slot);
            if (outcome.unmatchedSlot < 0)
                outcome.unmatchedSlot = slot;
        }
    }
    return outcome;
}

void SlotAssignment::storeSerial(QSettings& store, int slot, const QString& serial)
{
    writeSetting(store, Keys::cameraSerial(slot), serial);
    store.sync();
}

bool SlotAssignment::reopen(int device, const QString& serial, int timeoutMs)
{
    if (serial.isEmpty())
        return false;
    CameraFree(device);
    if (CameraInit(device) != KORVID2_OK)
        return false;
    CameraSetTimeout(device, timeoutMs);
    if (readSerial(device) != serial) {
        CameraFree(device);
        return false;
    }
    CameraLoadParameter(device, 0);
    return true;
}

QString SlotAssignment::mismatchMessage() { return tr("Set sn correctly first. Camera/Cam<i>"); }
