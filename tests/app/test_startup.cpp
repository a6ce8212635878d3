// Start-up of the main window over the simulated camera library: the window
// opens the cameras the slot assignment names and refuses a mismatch; the
// matching itself is tested with camera/SlotAssignment.
#include "MainWindow.h"
#include "NoCameraPanel.h"
#include "Prompt.h"
#include "UsbMemory.h"
#include "WindowTestSupport.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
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
    void noCameraOffersWaysToTryIt_data();
    void noCameraOffersWaysToTryIt();
    void demoImagesForThisStartOnly();
    void shortUsbMemoryIsSaidAtStart_data();
    void shortUsbMemoryIsSaidAtStart();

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
    UsbMemory::useParameterFile(UsbMemory::parameterFile);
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

void StartupTest::noCameraOffersWaysToTryIt_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("demo");
    QTest::addColumn<bool>("offered");
    QTest::newRow("no camera") << 0 << 0 << true;
    QTest::newRow("demo images") << 0 << 2 << false;
    QTest::newRow("a camera") << 1 << 0 << false;
}

void StartupTest::noCameraOffersWaysToTryIt()
{
    QFETCH(int, cameras);
    QFETCH(int, demo);
    QFETCH(bool, offered);
    korvid2test::useSimulatedCameras(cameras);
    writeSettings({{"Camera/Demo", demo}, {"File/Lang", 1}});
    auto window = start();
    auto* panel = window->findChild<NoCameraPanel*>();
    QCOMPARE(panel != nullptr, offered);
    if (!offered)
        return;
    QVERIFY(panel->findChild<QLabel*>()->text().startsWith("No camera found."));
    // Asked, not done: the test program is not to be started again.
    QObject::disconnect(panel, &NoCameraPanel::restartAsked, nullptr, nullptr);
    QSignalSpy asked(panel, &NoCameraPanel::restartAsked);
    panel->findChild<QPushButton*>("btnSimulatedCameras")->click();
    panel->findChild<QPushButton*>("btnDemoImages")->click();
    // Started again in the same folder.
    const QStringList here{"--workdir", QDir::currentPath()};
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0][0].toStringList(), (here + QStringList{"--simulated", "4"}));
    QCOMPARE(asked[1][0].toStringList(), here + QStringList{"--demo"});
}

void StartupTest::demoImagesForThisStartOnly()
{
    korvid2test::useSimulatedCameras(0);
    MainWindow window(nullptr, std::nullopt, true);
    QCOMPARE(window.cameraCount(), 4); // no camera attached: the four demo images
    QVERIFY(!window.findChild<NoCameraPanel*>());
    QVERIFY(!storedSetting("Camera/Demo").isValid());
}

void StartupTest::shortUsbMemoryIsSaidAtStart_data()
{
    QTest::addColumn<bool>("usb3");
    QTest::addColumn<QString>("said");
    // Two grey 2560 x 1440 frames: 7372800 bytes, 7.03 MiB.
    QTest::newRow("USB3 cameras") << true << "USB buffer memory is 4 MB, the USB3 cameras need 8 MB";
    QTest::newRow("other cameras") << false << "";
}

void StartupTest::shortUsbMemoryIsSaidAtStart()
{
    QFETCH(bool, usb3);
    QFETCH(QString, said);
    korvid2test::useSimulatedCameras(2);
    for (int device = 0; device < 2 && usb3; ++device)
        korvid2test::setSimulatedLinkType(device, KORVID2_LINK_USB3);
    int width = 0, height = 0;
    CameraInit(0);
    QCOMPARE(CameraGetImageSize(0, &width, &height), KORVID2_OK);
    QCOMPARE(width * height, 2560 * 1440);
    QFile limit(dir->filePath("usbfs_memory_mb"));
    QVERIFY(limit.open(QIODevice::WriteOnly) && limit.write("4\n") == 2);
    limit.close();
    UsbMemory::useParameterFile(limit.fileName());

    auto window = start();
    if (said.isEmpty())
        QVERIFY2(!statusText(*window).contains("USB"), qPrintable(statusText(*window)));
    else
        QCOMPARE(statusText(*window).left(said.size()), said);
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
