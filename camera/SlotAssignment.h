#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>

// Which camera serves each slot. A slot is a place in the configured list of
// serial numbers ("Camera/Cam0" to "Camera/Cam3"); the device index is the
// library's enumeration order. The first run, with no serial configured,
// keeps the enumeration order and writes it down. A slot whose camera is not
// there waits for it; a slot with no serial takes the first camera that
// belongs to no slot.
class SlotAssignment
{
    Q_DECLARE_TR_FUNCTIONS(SlotAssignment)

public:
    static constexpr int maxSlots = 4;
    static constexpr int serialLength = 12;

    struct Outcome
    {
        // The device index serving each slot, in slot order; -1 for a slot whose camera is not there.
        QVector<int> devices;
        // The serial number of each slot's camera, or of the one it waits for; empty in demo mode.
        QStringList serials;
        int unmatchedSlot = -1; // the first slot without its camera
        bool accepted() const { return unmatchedSlot < 0; }
        // -1 for a slot not in use.
        int device(int slot) const { return devices.value(slot, -1); }
        QString serial(int slot) const { return serials.value(slot); }
        // A slot's camera that joined later.
        void serve(int slot, int device, const QString& serial)
        {
            devices[slot] = device;
            serials[slot] = serial;
        }
    };

    // Where a camera that turns up with `serial` belongs, given the slots'
    // serial numbers and whether each slot has its camera.
    struct Arrival
    {
        enum class Kind {
            Configured, // the serial of a slot waiting for it
            EmptySlot,  // a slot without a serial takes it, and keeps its serial from now on
            Offered,    // a slot's camera is missing: the operator may give it this one
            Ignored     // belongs nowhere
        };
        Kind kind = Kind::Ignored;
        int slot = -1;
    };
    static Arrival placeArrival(const QStringList& slotSerials, const QVector<bool>& served, const QString& serial);

    // Slots in use: the attached cameras, at most four and at most
    // `cameraLimit`; the demo count when no camera is attached.
    static int slotCount(int attached, int cameraLimit, int demoCount);
    // As slotCount, and also every slot up to the last configured serial,
    // so that a camera missing at start keeps its slot.
    static int slotCount(int attached, int cameraLimit, int demoCount, const QStringList& configured);

    // Opens devices 0 to count - 1, gives each the time-out and reads its serial number.
    static QStringList openDevices(int count, int timeoutMs);
    // At most serialLength characters; empty when the device does not answer.
    static QString readSerial(int device);

    // The first device whose serial number is `serial`, exactly as written; -1 when none.
    static int deviceWithSerial(const QStringList& deviceSerials, const QString& serial);

    static QStringList configuredSerials(const QSettings& store);

    // Matches `count` slots to the devices whose serial numbers are given
    // (none in demo mode, where slot s shows demo picture s; an empty serial
    // for a device that did not answer). On the first run the serial numbers
    // are written to the store in enumeration order; a slot without a serial
    // that takes a camera gets that camera's serial written.
    static Outcome assign(QSettings& store, const QStringList& deviceSerials, int count, bool demo);

    // Opens `device` afresh and keeps it when it is the camera with `serial`:
    // it gets the time-out and its stored parameter set 0 again. Anything
    // else found there is released.
    static bool reopen(int device, const QString& serial, int timeoutMs);

    // What the operator is told when a configured camera is not attached.
    static QString mismatchMessage();

    // Stores `serial` as the serial number of `slot`, at once.
    static void storeSerial(QSettings& store, int slot, const QString& serial);
};
