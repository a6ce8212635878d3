// Every picture says which camera it is and what state it is in: the badge
// over a streaming window, driven the way the operator and the cameras drive it.
#include "LiveView.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace windowtest;

Q_DECLARE_METATYPE(std::function<void(MainWindow&)>)

namespace {

void writeDemoImage(const QString& name)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    image.save(name);
}

} // namespace

class BadgesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void liveBadgeNamesTheCameraAndItsRate();
    void badgeShowsTheState_data();
    void badgeShowsTheState();
    void stateGoesWhenItEnds();
    void pausedRatesReadZero();
    void unreadableDemoImageIsNamed_data();
    void unreadableDemoImageIsNamed();

private:
    void startStreaming(int cameras);
    SlotBadge firstBadge() const { return liveView(*window)->badge(0); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
    QStringList prompts;
};

void BadgesTest::init()
{
    QVERIFY(startUnpluggableCase(dir, prompts));
}

void BadgesTest::cleanup()
{
    window.reset();
    endUnpluggableCase();
}

void BadgesTest::startStreaming(int cameras)
{
    window = std::make_unique<MainWindow>();
    window->resize(1000, 700);
    window->show();
    window->streamVideo();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), cameras, 10000);
}

void BadgesTest::liveBadgeNamesTheCameraAndItsRate()
{
    startStreaming(2);
    QTest::qWait(1100);
    window->updateFps();
    const QRegularExpression live(QString::fromUtf8(R"(^Cam1 KS2560A0002 · \d+\.\d fps$)"));
    QVERIFY2(live.match(liveView(*window)->badge(1).text()).hasMatch(), qPrintable(liveView(*window)->badge(1).text()));
    QCOMPARE(firstBadge().state(), SlotBadge::State::Live);
    QVERIFY(!liveView(*window)->badgeBox(0).isEmpty());
    QVERIFY(!liveView(*window)->badgeBox(1).isEmpty());
}

void BadgesTest::badgeShowsTheState_data()
{
    QTest::addColumn<std::function<void(MainWindow&)>>("enter");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    const auto act = [](const char* name) {
        return [name](MainWindow& window) { action(window, name)->trigger(); };
    };
    QTest::newRow("paused") << std::function<void(MainWindow&)>(act("action_Stop")) << 2
                            << int(SlotBadge::State::Paused) << QString::fromUtf8("^Cam0 KS2560A0001 · Paused$");
    QTest::newRow("frozen") << std::function<void(MainWindow&)>(act("actionFreeze")) << 2
                            << int(SlotBadge::State::Frozen) << QString::fromUtf8("^Cam0 KS2560A0001 · Frozen$");
    QTest::newRow("snap mode") << std::function<void(MainWindow&)>([](MainWindow& window) {
        CameraSetSnapMode(window.slotDevice(0), 2);
        window.updateFps();
    }) << 2 << int(SlotBadge::State::WaitingForTrigger)
                               << QString::fromUtf8(R"(^Cam0 KS2560A0001 · Waiting for trigger · \d+\.\d fps$)");
    QTest::newRow("unplugged") << std::function<void(MainWindow&)>([](MainWindow&) { writePlugFile("KS2560A0001"); })
                               << 2 << int(SlotBadge::State::NoSignal)
                               << QString::fromUtf8("^Cam0 KS2560A0001 · No signal$");
    QTest::newRow("demo") << std::function<void(MainWindow&)>([](MainWindow& window) { window.updateFps(); }) << -1
                          << int(SlotBadge::State::Demo) << QString::fromUtf8(R"(^Cam0 · Demo · \d+\.\d fps$)");
}

void BadgesTest::badgeShowsTheState()
{
    QFETCH(std::function<void(MainWindow&)>, enter);
    QFETCH(int, cameras);
    QFETCH(int, state);
    QFETCH(QString, text);
    if (cameras < 0) {
        korvid2test::useSimulatedCameras(0);
        writeSettings({{"Camera/Demo", 1}});
        writeDemoImage("0.jpg");
    }
    startStreaming(std::abs(cameras));
    enter(*window);
    QTRY_COMPARE_WITH_TIMEOUT(int(firstBadge().state()), state, 5000);
    QVERIFY2(QRegularExpression(text).match(firstBadge().text()).hasMatch(), qPrintable(firstBadge().text()));
    QVERIFY(!liveView(*window)->badgeBox(0).isEmpty());
}

void BadgesTest::pausedRatesReadZero()
{
    startStreaming(2);
    QTRY_VERIFY2_WITH_TIMEOUT(!fpsText(*window).contains(" 0.0"), qPrintable(fpsText(*window)), 5000);
    action(*window, "action_Stop")->trigger();
    // Once the frames on their way are counted the rates read 0; decaying
    // from 25 they would need a dozen ticks to show it.
    int ticks = 0;
    QTRY_VERIFY((window->updateFps(), ++ticks, fpsText(*window) == QString::fromUtf8("Camera fps: Cam0 0.0 · Cam1 0.0")));
    QVERIFY2(ticks <= 6, qPrintable(QString::number(ticks)));
}

void BadgesTest::stateGoesWhenItEnds()
{
    startStreaming(2);
    action(*window, "action_Stop")->trigger();
    QCOMPARE(firstBadge().state(), SlotBadge::State::Paused);
    action(*window, "action_Play")->trigger();
    QCOMPARE(firstBadge().state(), SlotBadge::State::Live);

    action(*window, "actionFreeze")->trigger();
    QVERIFY(firstBadge().has(SlotBadge::State::Frozen));
    action(*window, "actionFreeze")->trigger();
    QVERIFY(!firstBadge().has(SlotBadge::State::Frozen));

    CameraSetSnapMode(window->slotDevice(0), 2);
    window->updateFps();
    QVERIFY(firstBadge().has(SlotBadge::State::WaitingForTrigger));
    CameraSetSnapMode(window->slotDevice(0), 1);
    window->updateFps();
    QCOMPARE(firstBadge().state(), SlotBadge::State::Live);
}

void BadgesTest::unreadableDemoImageIsNamed_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("status");
    QTest::newRow("missing") << QByteArray() << "The demo image %1 is missing.";
    QTest::newRow("not an image") << QByteArray("no JPEG at all") << "The demo image %1 cannot be read.";
}

void BadgesTest::unreadableDemoImageIsNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 2}});
    writeDemoImage("0.jpg");
    if (!content.isEmpty()) {
        QFile file("1.jpg");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    startStreaming(1);
    const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath("1.jpg"));
    QTRY_COMPARE(statusText(*window), status.arg(path));
    QTRY_VERIFY(liveView(*window)->badge(1).has(SlotBadge::State::NoSignal));
    window->updateFps();
    QCOMPARE(liveView(*window)->badge(1).text(), QString::fromUtf8("Cam1 · No signal · Demo"));
    QVERIFY2(fpsText(*window).endsWith("Cam1 No signal"), qPrintable(fpsText(*window)));
    QVERIFY(!liveView(*window)->badge(0).has(SlotBadge::State::NoSignal));

    // Put right, the slot shows its picture and its rate.
    writeDemoImage("1.jpg");
    QTRY_COMPARE(pictures(*window).size(), 2);
    QTRY_VERIFY(!liveView(*window)->badge(1).has(SlotBadge::State::NoSignal));
    window->updateFps();
    QVERIFY(liveView(*window)->badge(1).text().endsWith(" fps"));
}

QTEST_MAIN(BadgesTest)
#include "test_badges.moc"
