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
    const QStringList configured = configuredSerials(store);
    for (int device = 0; device < deviceSerials.size(); ++device)
        qDebug() << deviceSerials[device] << configured.value(device);

    const bool firstRun = !demo && std::all_of(configured.begin(), configured.end(), [](const QString& serial) {
        return serial.isEmpty();
    });
    if (firstRun && count > 0) {
        for (int device = 0; device < count; ++device)
            writeSetting(store, Keys::cameraSerial(device), deviceSerials.value(device));
        store.sync();
    }
    Outcome outcome;
    for (int slot = 0; slot < count; ++slot) {
        const int device = demo || firstRun ? slot : deviceWithSerial(deviceSerials, configured[slot]);
        if (device < 0) {
            qDebug() << configured.value(slot);
            outcome.unmatchedSlot = slot;
            return outcome;
        }
        outcome.devices << device;
        outcome.serials << deviceSerials.value(device);
    }
    return outcome;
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
