// Start-up of the main window over the simulated camera library: the window
// opens the cameras the slot assignment names and refuses a mismatch; the
// matching itself is tested with camera/SlotAssignment.
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

QString serialOf(int device)
{
    char serial[16] = {};
    CameraInit(device);
    CameraReadSerialNumber(device, serial, 12);
    return QString::fromLatin1(serial);
}

bool logHas(const std::string& prefix)
{
    for (const std::string& entry : korvid2test::callLog()) {
        if (entry.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void slotsFollowConfiguredSerials();
    void firstRunWritesSerials();
    void camNumLimitsOpenedDevices();
    void missingCameraLeavesItsSlotWaiting();
    void demoWithoutCamerasMakesNoLibraryCall();
    void demoWithCameraAttachedKeepsCamerasClosed();
    void settingsDefaultsWithoutFile();
    void handWrittenTrueReadsAsTrue();

private:
    std::unique_ptr<MainWindow> start();

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void StartupTest::init()
{
    QVERIFY(startCase(dir, prompts));
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
}

void StartupTest::cleanup()
{
    korvid2test::setCallLogging(false);
    Prompt::clearAnswerer();
}

std::unique_ptr<MainWindow> StartupTest::start()
{
    korvid2test::clearCallLog();
    return std::make_unique<MainWindow>();
}

void StartupTest::slotsFollowConfiguredSerials()
{
    korvid2test::useSimulatedCameras(2);
    writeSettings({{"Camera/Cam0", serialOf(1)}, {"Camera/Cam1", serialOf(0)}});

    auto window = start();
    QCOMPARE(window->cameraCount(), 2);
    QCOMPARE(window->slotDevice(0), 1);
    QCOMPARE(window->slotDevice(1), 0);
    QVERIFY(prompts.isEmpty());
}

void StartupTest::firstRunWritesSerials()
{
    korvid2test::useSimulatedCameras(2);
    auto window = start();
    QCOMPARE(storedSetting("Camera/Cam0").toString(), serialOf(0));
    QCOMPARE(storedSetting("Camera/Cam1").toString(), serialOf(1));
}

void StartupTest::camNumLimitsOpenedDevices()
{
    korvid2test::useSimulatedCameras(3);
    writeSettings({{"Camera/CamNum", 2}});
    auto window = start();
    QCOMPARE(window->cameraCount(), 2);
    QVERIFY(logHas("CameraInit 0"));
    QVERIFY(logHas("CameraInit 1"));
    QVERIFY(!logHas("CameraInit 2"));
}

void StartupTest::missingCameraLeavesItsSlotWaiting()
{
    korvid2test::useSimulatedCameras(1);
    writeSettings({{"Camera/Cam0", serialOf(0)}, {"Camera/Cam1", "NO-SUCH-CAM"}});
    auto window = start();
    QCOMPARE(window->cameraCount(), 2);
    QCOMPARE(window->slotDevice(0), 0);
    QCOMPARE(window->slotDevice(1), -1);
    QVERIFY(prompts.isEmpty());
    QCOMPARE(storedSetting("Camera/Cam1").toString(), QString("NO-SUCH-CAM"));
}

void StartupTest::demoWithoutCamerasMakesNoLibraryCall()
{
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 2}, {"File/Width", 640}, {"File/Height", 480}});
    auto window = start();
    QCOMPARE(window->cameraCount(), 2);
    QCOMPARE(window->frameSize(), QSize(640, 480));
    window.reset();
    QCOMPARE(korvid2test::callLog(), std::vector<std::string>{"CameraGetCount"});
}

void StartupTest::demoWithCameraAttachedKeepsCamerasClosed()
{
    korvid2test::useSimulatedCameras(1);
    writeSettings({{"Camera/Demo", 3}});
    auto window = start();
    QCOMPARE(window->cameraCount(), 1);
    window.reset();
    QVERIFY(!logHas("CameraInit"));
    QVERIFY(!logHas("CameraFree"));
}

void StartupTest::settingsDefaultsWithoutFile()
{
    korvid2test::useSimulatedCameras(0);
    auto window = start();
    QCOMPARE(window->cameraCount(), 0);
    QCOMPARE(window->windowTitle(), QString("Vistrel"));
    QCOMPARE(window->frameSize(), QSize(2560, 1440));
    QVERIFY(!window->isCalibrationEnabled());
    QVERIFY(!QFile::exists("setting.ini"));
}

void StartupTest::handWrittenTrueReadsAsTrue()
{
    korvid2test::useSimulatedCameras(0);
    QFile file("setting.ini");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[File]\nTrans=true\n");
    file.close();
    auto window = start();
    QVERIFY(window->isCalibrationEnabled());
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
