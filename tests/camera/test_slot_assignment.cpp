// Which camera serves each slot: counting, opening, matching configured
// serial numbers, the first run's write-back and where a camera that turns up belongs.
#include "SlotAssignment.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Serial numbers as four simulated cameras report them.
QStringList simulatedSerials(int count)
{
    QStringList serials;
    for (int device = 0; device < count; ++device)
        serials << QString("KS2560A000%1").arg(device + 1);
    return serials;
}

} // namespace

class SlotAssignmentTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void slotCount_data();
    void slotCount();
    void slotCountKeepsConfiguredSlots_data();
    void slotCountKeepsConfiguredSlots();
    void matching_data();
    void matching();
    void placeArrival_data();
    void placeArrival();
    void firstRunWritesSerialsInEnumerationOrder_data();
    void firstRunWritesSerialsInEnumerationOrder();
    void openDevicesOpensOnlyThoseCounted();
    void unansweringDeviceHasNoSerial();
    void mismatchIsToldInTheKnownWords();
    void reopen_data();
    void reopen();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QSettings> store;
};

void SlotAssignmentTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir->path()));
    store = std::make_unique<QSettings>("setting.ini", QSettings::IniFormat);
}

void SlotAssignmentTest::cleanup()
{
    store.reset();
    korvid2test::setCallLogging(false);
}

void SlotAssignmentTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void SlotAssignmentTest::slotCount_data()
{
    QTest::addColumn<int>("attached");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("demo");
    QTest::addColumn<int>("expected");
    QTest::newRow("two attached") << 2 << 4 << 0 << 2;
    QTest::newRow("CamNum below the attached") << 3 << 2 << 0 << 2;
    QTest::newRow("more than four attached") << 6 << 4 << 0 << 4;
    QTest::newRow("CamNum above four") << 6 << 9 << 0 << 4;
    QTest::newRow("CamNum 0") << 2 << 0 << 0 << 0;
    QTest::newRow("negative CamNum") << 2 << -1 << 0 << 0;
    QTest::newRow("demo without cameras") << 0 << 4 << 2 << 2;
    QTest::newRow("demo with a camera attached") << 1 << 4 << 3 << 1;
    QTest::newRow("demo above four") << 0 << 4 << 9 << 4;
    QTest::newRow("nothing") << 0 << 4 << 0 << 0;
}

void SlotAssignmentTest::slotCount()
{
    QFETCH(int, attached);
    QFETCH(int, limit);
    QFETCH(int, demo);
    QFETCH(int, expected);
    QCOMPARE(SlotAssignment::slotCount(attached, limit, demo), expected);
}

void SlotAssignmentTest::slotCountKeepsConfiguredSlots_data()
{
    QTest::addColumn<int>("attached");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("demo");
    QTest::addColumn<QStringList>("configured");
    QTest::addColumn<int>("expected");
    const QStringList four = simulatedSerials(4);
    QTest::newRow("one of four missing") << 3 << 4 << 0 << four << 4;
    QTest::newRow("none attached") << 0 << 4 << 0 << QStringList(four.mid(0, 2)) << 2;
    QTest::newRow("only the last configured") << 1 << 4 << 0 << QStringList{"", "", "", four[3]} << 4;
    QTest::newRow("CamNum bounds the configured") << 1 << 2 << 0 << four << 2;
    QTest::newRow("more attached than configured") << 3 << 4 << 0 << QStringList(four.mid(0, 1)) << 3;
    QTest::newRow("demo ignores the serials") << 0 << 4 << 2 << four << 2;
    QTest::newRow("nothing configured") << 2 << 4 << 0 << QStringList() << 2;
}

void SlotAssignmentTest::slotCountKeepsConfiguredSlots()
{
    QFETCH(int, attached);
    QFETCH(int, limit);
    QFETCH(int, demo);
    QFETCH(QStringList, configured);
    QFETCH(int, expected);
    QCOMPARE(SlotAssignment::slotCount(attached, limit, demo, configured), expected);
}

void SlotAssignmentTest::matching_data()
{
    QTest::addColumn<QStringList>("configured");
    QTest::addColumn<QStringList>("attached");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QList<int>>("devices");
    QTest::addColumn<int>("unmatched");
    QTest::addColumn<QStringList>("stored");
    const QStringList sim = simulatedSerials(3);
    const QStringList two = QStringList(sim.mid(0, 2));
    QTest::newRow("enumeration order") << two << two << false << QList<int>{0, 1} << -1 << two;
    QTest::newRow("reversed") << QStringList{sim[1], sim[0]} << two << false << QList<int>{1, 0} << -1
                              << QStringList{sim[1], sim[0]};
    QTest::newRow("three rotated") << QStringList{sim[2], sim[0], sim[1]} << sim << false << QList<int>{2, 0, 1}
                                   << -1 << QStringList{sim[2], sim[0], sim[1]};
    // The camera of no slot waits for the operator's word, not taken here.
    QTest::newRow("unknown serial") << QStringList{sim[0], "NO-SUCH-CAM"} << two << false << QList<int>{0, -1} << 1
                                    << QStringList{sim[0], "NO-SUCH-CAM"};
    QTest::newRow("empty entry takes the camera of no slot")
        << QStringList{"", sim[0]} << two << false << QList<int>{1, 0} << -1 << QStringList{sim[1], sim[0]};
    QTest::newRow("more cameras than serials") << QStringList(sim.mid(0, 1)) << two << false << QList<int>{0, 1} << -1 << two;
    QTest::newRow("case counts") << QStringList{sim[0].toLower()} << QStringList(sim.mid(0, 1)) << false << QList<int>{-1} << 0
                                 << QStringList{sim[0].toLower()};
    QTest::newRow("a camera not counted") << QStringList{sim[2]} << QStringList(sim.mid(0, 1)) << false << QList<int>{-1} << 0
                                          << QStringList{sim[2]};
    QTest::newRow("a camera that does not answer") << two << QStringList{sim[0], ""} << false << QList<int>{0, -1}
                                                   << 1 << two;
    QTest::newRow("one camera for two slots") << QStringList{sim[0], sim[0]} << QStringList(sim.mid(0, 1)) << false
                                              << QList<int>{0, -1} << 1 << QStringList{sim[0], sim[0]};
    QTest::newRow("demo ignores the serials") << QStringList{"NO-SUCH-CAM", ""} << QStringList{"", ""} << true
                                              << QList<int>{0, 1} << -1 << QStringList{"NO-SUCH-CAM", ""};
}

void SlotAssignmentTest::matching()
{
    QFETCH(QStringList, configured);
    QFETCH(QStringList, attached);
    QFETCH(bool, demo);
    QFETCH(QList<int>, devices);
    QFETCH(int, unmatched);
    QFETCH(QStringList, stored);
    for (int slot = 0; slot < configured.size(); ++slot)
        store->setValue(QString("Camera/Cam%1").arg(slot), configured[slot]);

    const SlotAssignment::Outcome outcome =
        SlotAssignment::assign(*store, demo ? QStringList() : attached, int(devices.size()), demo);
    QCOMPARE(outcome.unmatchedSlot, unmatched);
    QCOMPARE(outcome.accepted(), unmatched < 0);
    QCOMPARE(QList<int>(outcome.devices.begin(), outcome.devices.end()), devices);
    // A slot's serial number is that of the device serving it, or the one it waits for; a slot beyond them has neither.
    for (int slot = 0; slot < outcome.devices.size(); ++slot) {
        if (!demo)
            QCOMPARE(outcome.serial(slot), outcome.devices[slot] >= 0 ? attached.value(outcome.devices[slot]) : stored[slot]);
    }
    QCOMPARE(outcome.device(outcome.devices.size()), -1);
    QVERIFY(outcome.serial(outcome.devices.size()).isEmpty());
    // Written to the file at once when a slot took a camera.
    QSettings file("setting.ini", QSettings::IniFormat);
    QCOMPARE(SlotAssignment::configuredSerials(file).mid(0, stored.size()), stored);
}

void SlotAssignmentTest::placeArrival_data()
{
    QTest::addColumn<QStringList>("slotSerials");
    QTest::addColumn<QList<bool>>("served");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("slot");
    using Kind = SlotAssignment::Arrival::Kind;
    const QStringList sim = simulatedSerials(3);
    QTest::newRow("the camera a slot waits for")
        << sim << QList<bool>{true, false, true} << sim[1] << int(Kind::Configured) << 1;
    QTest::newRow("a camera already serving") << sim << QList<bool>{true, true, true} << sim[0] << int(Kind::Ignored)
                                              << -1;
    QTest::newRow("an empty slot before a missing one")
        << QStringList{sim[0], "", ""} << QList<bool>{false, true, false} << "NEW" << int(Kind::EmptySlot) << 2;
    QTest::newRow("a missing slot is offered") << sim << QList<bool>{true, true, false} << "NEW" << int(Kind::Offered)
                                               << 2;
    QTest::newRow("every slot served") << sim << QList<bool>{true, true, true} << "NEW" << int(Kind::Ignored) << -1;
    QTest::newRow("no serial") << QStringList{""} << QList<bool>{false} << "" << int(Kind::Ignored) << -1;
    QTest::newRow("serial of a slot beyond the count")
        << sim << QList<bool>{true, false} << sim[2] << int(Kind::Offered) << 1;
}

void SlotAssignmentTest::placeArrival()
{
    QFETCH(QStringList, slotSerials);
    QFETCH(QList<bool>, served);
    QFETCH(QString, serial);
    QFETCH(int, kind);
    QFETCH(int, slot);
    const SlotAssignment::Arrival arrival =
        SlotAssignment::placeArrival(slotSerials, QVector<bool>(served.begin(), served.end()), serial);
    QCOMPARE(int(arrival.kind), kind);
    QCOMPARE(arrival.slot, slot);
}

void SlotAssignmentTest::firstRunWritesSerialsInEnumerationOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("two cameras") << 2 << false << simulatedSerials(2);
    QTest::newRow("four cameras") << 4 << false << simulatedSerials(4);
    QTest::newRow("no camera") << 0 << false << QStringList();
    QTest::newRow("demo") << 2 << true << QStringList();
}

void SlotAssignmentTest::firstRunWritesSerialsInEnumerationOrder()
{
    QFETCH(int, count);
    QFETCH(bool, demo);
    QFETCH(QStringList, written);
    const SlotAssignment::Outcome outcome =
        SlotAssignment::assign(*store, demo ? QStringList() : simulatedSerials(count), count, demo);
    QVERIFY(outcome.accepted());
    QCOMPARE(outcome.devices.size(), count);
    for (int slot = 0; slot < count; ++slot)
        QCOMPARE(outcome.devices[slot], slot);
    // Written to the file at once, as another program may read it.
    QSettings file("setting.ini", QSettings::IniFormat);
    for (int slot = 0; slot < SlotAssignment::maxSlots; ++slot)
        QCOMPARE(file.contains(QString("Camera/Cam%1").arg(slot)), slot < written.size());
    QCOMPARE(SlotAssignment::configuredSerials(file).mid(0, written.size()), written);
}

void SlotAssignmentTest::openDevicesOpensOnlyThoseCounted()
{
    korvid2test::useSimulatedCameras(3);
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    QCOMPARE(SlotAssignment::openDevices(2, 700), simulatedSerials(2));
    const std::vector<std::string> expected{
        "CameraInit 0", "CameraSetTimeout 0 700", "CameraReadSerialNumber 0 12",
        "CameraInit 1", "CameraSetTimeout 1 700", "CameraReadSerialNumber 1 12"};
    QCOMPARE(korvid2test::callLog(), expected);
    QCOMPARE(SlotAssignment::deviceWithSerial(simulatedSerials(2), simulatedSerials(2)[1]), 1);
}

void SlotAssignmentTest::unansweringDeviceHasNoSerial()
{
    korvid2test::useSimulatedCameras(1);
    // Not opened: the camera tells nothing.
    QCOMPARE(SlotAssignment::readSerial(0), QString());
    QCOMPARE(SlotAssignment::readSerial(5), QString());
    QCOMPARE(SlotAssignment::deviceWithSerial({QString(), simulatedSerials(1)[0]}, QString("X")), -1);
}

void SlotAssignmentTest::mismatchIsToldInTheKnownWords()
{
    // "<i>" stays as it is: operators and their notes know the text this way.
    QCOMPARE(SlotAssignment::mismatchMessage(), QString("Set sn correctly first. Camera/Cam<i>"));
}

void SlotAssignmentTest::reopen_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("unplugged");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QStringList>("calls");
    const QStringList opening{"CameraFree 0", "CameraInit 0", "CameraSetTimeout 0 800", "CameraReadSerialNumber 0 12"};
    QTest::newRow("back") << "KS2560A0001" << false << true << opening + QStringList{"CameraLoadParameter 0 0"};
    QTest::newRow("still away") << "KS2560A0001" << true << false << QStringList{"CameraFree 0", "CameraInit 0"};
    QTest::newRow("another camera there") << "KS2560A0002" << false << false << opening + QStringList{"CameraFree 0"};
    QTest::newRow("no serial to look for") << "" << false << false << QStringList();
}

void SlotAssignmentTest::reopen()
{
    QFETCH(QString, serial);
    QFETCH(bool, unplugged);
    QFETCH(bool, reopened);
    QFETCH(QStringList, calls);
    qputenv("KORVID2_SIMULATED_UNPLUGGED", dir->filePath("unplugged").toLocal8Bit());
    korvid2test::useSimulatedCameras(2);
    qunsetenv("KORVID2_SIMULATED_UNPLUGGED");
    CameraInit(0);
    if (unplugged) {
        QFile file(dir->filePath("unplugged"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("KS2560A0001");
    }
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    QCOMPARE(SlotAssignment::reopen(0, serial, 800), reopened);
    QStringList made;
    for (const std::string& call : korvid2test::callLog())
        made << QString::fromStdString(call);
    QCOMPARE(made, calls);
    int size = 0;
    QCOMPARE(CameraGetImageBufferSize(0, &size, KORVID2_FORMAT_GREY8) == KORVID2_OK, reopened || serial.isEmpty());
}

QTEST_GUILESS_MAIN(SlotAssignmentTest)
#include "test_slot_assignment.moc"
