// Unplugging and replugging simulated cameras through the file that
// KORVID2_SIMULATED_UNPLUGGED names, as a user does while the program runs.
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray firstSerial = "KS2560A0001";
const QByteArray secondSerial = "KS2560A0002";

// Large enough for every resolution and format, so that a query never fails for its buffer.
int query(int dev)
{
    static thread_local std::vector<unsigned char> buffer(2560 * 3 * 1440);
    int size = int(buffer.size());
    return CameraQueryImage(dev, buffer.data(), &size, KORVID2_FORMAT_GREY8);
}

using LibraryCall = std::function<int()>;

} // namespace

Q_DECLARE_METATYPE(LibraryCall)

class Korvid2UnpluggingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void unpluggedCameraFailsEveryCall_data();
    void unpluggedCameraFailsEveryCall();
    void lostCameraStaysLostUntilReopened();
    void absentCameraCannotBeOpened();
    void reopenedCameraStartsFromItsStoredSet();
    void waitingQueryEndsWhenUnplugged();
    void fileNamesUnpluggedCameras_data();
    void fileNamesUnpluggedCameras();

private:
    void writePlugFile(const QByteArray& text);

    std::unique_ptr<QTemporaryDir> dir;
    QString plugFile;
};

void Korvid2UnpluggingTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    plugFile = dir->filePath("unplugged");
    qputenv("KORVID2_SIMULATED_UNPLUGGED", plugFile.toLocal8Bit());
    korvid2test::useSimulatedCameras(2);
    korvid2test::setSimulatedFrameRate(200);
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(CameraInit(1), int(KORVID2_OK));
}

void Korvid2UnpluggingTest::cleanup() { qunsetenv("KORVID2_SIMULATED_UNPLUGGED"); }

void Korvid2UnpluggingTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void Korvid2UnpluggingTest::writePlugFile(const QByteArray& text)
{
    QFile file(plugFile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
}

void Korvid2UnpluggingTest::unpluggedCameraFailsEveryCall_data()
{
    QTest::addColumn<LibraryCall>("call");
    static int value = 0;
    static double real = 0;
    static bool flag = false;
    static char serial[16];
    QTest::newRow("query") << LibraryCall([] { return query(0); });
    QTest::newRow("serial number") << LibraryCall([] { return CameraReadSerialNumber(0, serial, 12); });
    QTest::newRow("image size") << LibraryCall([] { return CameraGetImageSize(0, &value, &value); });
    QTest::newRow("buffer size") << LibraryCall([] { return CameraGetImageBufferSize(0, &value, 2); });
    QTest::newRow("trigger") << LibraryCall([] { return CameraTriggerShot(0); });
    QTest::newRow("resolutions") << LibraryCall([] { return CameraGetResolutionCount(0, &value); });
    QTest::newRow("set gain") << LibraryCall([] { return CameraSetGain(0, 3); });
    QTest::newRow("get gamma") << LibraryCall([] { return CameraGetGamma(0, &real); });
    QTest::newRow("get mirror") << LibraryCall([] { return CameraGetMirrorX(0, &flag); });
    QTest::newRow("time-out") << LibraryCall([] { return CameraSetTimeout(0, 100); });
    QTest::newRow("load parameters") << LibraryCall([] { return CameraLoadParameter(0, 0); });
}

void Korvid2UnpluggingTest::unpluggedCameraFailsEveryCall()
{
    QFETCH(LibraryCall, call);
    QCOMPARE(call(), int(KORVID2_OK));
    writePlugFile(firstSerial + "\n");
    const auto start = Clock::now();
    QCOMPARE(call(), int(KORVID2_ERR_DEVICE));
    QVERIFY(Clock::now() - start < std::chrono::seconds(1));
    // The other camera goes on.
    QCOMPARE(query(1), int(KORVID2_OK));
}

void Korvid2UnpluggingTest::lostCameraStaysLostUntilReopened()
{
    writePlugFile(firstSerial);
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    writePlugFile("");
    // Plugged in again, the old connection is gone all the same.
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    QCOMPARE(CameraFree(0), int(KORVID2_OK));
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2UnpluggingTest::absentCameraCannotBeOpened()
{
    writePlugFile(firstSerial);
    QCOMPARE(CameraFree(0), int(KORVID2_OK));
    QCOMPARE(CameraInit(0), int(KORVID2_ERR_DEVICE));
    QCOMPARE(query(0), int(KORVID2_ERR_NOT_OPEN));
    writePlugFile("");
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    char serial[16] = {};
    QCOMPARE(CameraReadSerialNumber(0, serial, 12), int(KORVID2_OK));
    QCOMPARE(QByteArray(serial), firstSerial);
}

void Korvid2UnpluggingTest::reopenedCameraStartsFromItsStoredSet()
{
    CameraSetGain(0, 40);
    QCOMPARE(CameraSaveParameter(0, 0), int(KORVID2_OK));
    CameraSetGain(0, 90);
    writePlugFile(firstSerial);
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    writePlugFile("");
    CameraFree(0);
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    int gain = 0;
    QCOMPARE(CameraGetGain(0, &gain), int(KORVID2_OK));
    QCOMPARE(gain, 40);
}

void Korvid2UnpluggingTest::waitingQueryEndsWhenUnplugged()
{
    CameraSetTimeout(0, 8000);
    CameraSetSnapMode(0, 2);
    const auto start = Clock::now();
    std::future<int> pending = std::async(std::launch::async, [] { return query(0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QVERIFY(pending.wait_for(std::chrono::seconds(0)) == std::future_status::timeout);
    writePlugFile(firstSerial);
    QCOMPARE(pending.get(), int(KORVID2_ERR_DEVICE));
    // Far less than the time-out it would otherwise have waited.
    QVERIFY(Clock::now() - start < std::chrono::seconds(5));
}

void Korvid2UnpluggingTest::fileNamesUnpluggedCameras_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("firstLost");
    QTest::addColumn<bool>("secondLost");
    QTest::newRow("one line") << firstSerial + "\n" << true << false;
    QTest::newRow("both, blanks around") << "  " + secondSerial + "\t" + firstSerial + " \n" << true << true;
    QTest::newRow("one per line") << firstSerial + "\n" + secondSerial + "\n" << true << true;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("other words") << QByteArray("unplug 1\nKS2560A000\n") << false << false;
    QTest::newRow("case counts") << firstSerial.toLower() << false << false;
}

void Korvid2UnpluggingTest::fileNamesUnpluggedCameras()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, firstLost);
    QFETCH(bool, secondLost);
    writePlugFile(text);
    QCOMPARE(query(0), int(firstLost ? KORVID2_ERR_DEVICE : KORVID2_OK));
    QCOMPARE(query(1), int(secondLost ? KORVID2_ERR_DEVICE : KORVID2_OK));
    // Without the file every camera is plugged in.
    QVERIFY(QFile::remove(plugFile));
    for (const int dev : {0, 1}) {
        CameraFree(dev);
        QCOMPARE(CameraInit(dev), int(KORVID2_OK));
        QCOMPARE(query(dev), int(KORVID2_OK));
    }
}

QTEST_GUILESS_MAIN(Korvid2UnpluggingTest)
#include "test_korvid2_unplugging.moc"
