#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>

// Which camera serves each slot. A slot is a place in the configured list of
// serial numbers ("Camera/Cam0" to "Camera/Cam3"); the device index is the
// library's enumeration order. The first run, with no serial configured,
// keeps the enumeration order and writes it down.
class SlotAssignment
{
    Q_DECLARE_TR_FUNCTIONS(SlotAssignment)

public:
    static constexpr int maxSlots = 4;
    static constexpr int serialLength = 12;

    struct Outcome
    {
        QVector<int> devices; // the device index serving each slot, in slot order
        QStringList serials;  // the serial number of each slot's camera; empty in demo mode
        int unmatchedSlot = -1;
        bool accepted() const { return unmatchedSlot < 0; }
        // -1 for a slot not in use.
        int device(int slot) const { return devices.value(slot, -1); }
        QString serial(int slot) const { return serials.value(slot); }
    };

    // Slots in use: the attached cameras, at most four and at most
    // `cameraLimit`; the demo count when no camera is attached.
    static int slotCount(int attached, int cameraLimit, int demoCount);

    // Opens devices 0 to count - 1, gives each the time-out and reads its serial number.
    static QStringList openDevices(int count, int timeoutMs);
    // At most serialLength characters; empty when the device does not answer.
    static QString readSerial(int device);

    // The first device whose serial number is `serial`, exactly as written; -1 when none.
    static int deviceWithSerial(const QStringList& deviceSerials, const QString& serial);

    static QStringList configuredSerials(const QSettings& store);

    // Matches `count` slots to the devices whose serial numbers are given
    // (none in demo mode, where slot s shows demo picture s). On the first run
    // the serial numbers are written to the store in enumeration order.
    static Outcome assign(QSettings& store, const QStringList& deviceSerials, int count, bool demo);

    // Opens `device` afresh and keeps it when it is the camera with `serial`:
    // it gets the time-out and its stored parameter set 0 again. Anything
    // else found there is released.
    static bool reopen(int device, const QString& serial, int timeoutMs);

    // What the operator is told when a configured camera is not attached.
    static QString mismatchMessage();
};
