// A camera unplugged while the window streams: its picture says so, its rate
// is marked, the others go on, and it comes back into its slot when plugged in.
#include "LiveView.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "ZoomFit.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

bool showsNoSignal(MainWindow& window, int slot)
{
    return liveView(window)->badge(slot).state() == SlotBadge::State::NoSignal;
}

} // namespace

class LostCameraTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unpluggedCameraShowsAndComesBack();
    void closingWithALostCamera();
    void cameraMissingAtStartJoinsWhenPluggedIn();

private:
    void startStreaming();
    CameraPicture* pictureAt(qreal x) const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
    QStringList prompts;
};

void LostCameraTest::init()
{
    QVERIFY(startUnpluggableCase(dir, prompts));
}

void LostCameraTest::cleanup()
{
    window.reset();
    korvid2test::setCallLogging(false);
    endUnpluggableCase();
}

void LostCameraTest::startStreaming()
{
    window = std::make_unique<MainWindow>();
    window->streamVideo();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 2, 10000);
}

CameraPicture* LostCameraTest::pictureAt(qreal x) const
{
    for (CameraPicture* picture : pictures(*window)) {
        if (picture->pos().x() == x)
            return picture;
    }
    return nullptr;
}

void LostCameraTest::unpluggedCameraShowsAndComesBack()
{
    CameraInit(1);
    CameraSetGain(1, 33);
    CameraSaveParameter(1, 0);
    startStreaming();
    QVERIFY(!showsNoSignal(*window, 0) && !showsNoSignal(*window, 1));

    writePlugFile("KS2560A0002");
    QTRY_VERIFY_WITH_TIMEOUT(showsNoSignal(*window, 1), 5000);
    QVERIFY(!showsNoSignal(*window, 0));
    QVERIFY(!liveView(*window)->badgeBox(1).isEmpty());
    // Its last frame stays, faded, the other's live picture not.
    QVERIFY(pictureAt(2560)->opacity() < 0.5);
    QCOMPARE(pictureAt(0)->opacity(), 1.0);
    window->updateFps();
    window->updateFps();
    QVERIFY2(fpsText(*window).contains(QRegularExpression(QString::fromUtf8(R"(^Camera fps: Cam0 \d+\.\d · Cam1 No signal$)"))),
             qPrintable(fpsText(*window)));
    // The other camera goes on.
    CameraPicture* first = pictureAt(0);
    QVERIFY(first);
    const qint64 before = first->shownImage().cacheKey();
    QTRY_VERIFY(first->shownImage().cacheKey() != before);
    CameraPicture* second = pictureAt(2560);
    QVERIFY(second);

    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    QVERIFY(QFile::remove("unplugged"));
    QTRY_VERIFY_WITH_TIMEOUT(!showsNoSignal(*window, 1), 5000);
    // Back into the same slot, on the same device, with its stored parameters.
    QCOMPARE(window->slotDevice(1), 1);
    const auto log = korvid2test::callLog();
    QVERIFY(std::find(log.begin(), log.end(), "CameraLoadParameter 1 0") != log.end());
    int gain = 0;
    CameraGetGain(1, &gain);
    QCOMPARE(gain, 33);
    window->updateFps();
    QVERIFY2(!fpsText(*window).contains("No signal"), qPrintable(fpsText(*window)));
    QCOMPARE(second->opacity(), 1.0);
    // Its frames go to its picture again.
    const qint64 back = second->shownImage().cacheKey();
    QTRY_VERIFY(second->shownImage().cacheKey() != back);
    QCOMPARE(pictures(*window).size(), 2);
}

void LostCameraTest::closingWithALostCamera()
{
    startStreaming();
    writePlugFile("KS2560A0001");
    QTRY_VERIFY_WITH_TIMEOUT(showsNoSignal(*window, 0), 5000);
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    QVERIFY(window->close());
    // Both cameras released, the lost one too, and nothing reopened afterwards.
    const auto log = korvid2test::callLog();
    const auto freed = std::find(log.begin(), log.end(), "CameraFree 0");
    QVERIFY(freed != log.end());
    QVERIFY(std::find(log.begin(), log.end(), "CameraFree 1") != log.end());
    QVERIFY(std::find(freed, log.end(), "CameraInit 0") == log.end());
}

// The camera of slot 1 unplugged before the start: the window starts with
// the other, says which is missing, fits what there is, and takes the
// camera in when it is plugged in, as one lost while running.
void LostCameraTest::cameraMissingAtStartJoinsWhenPluggedIn()
{
    writeSettings({{"Camera/Cam0", "KS2560A0001"}, {"Camera/Cam1", "KS2560A0002"}});
    writePlugFile("KS2560A0002");
    window = std::make_unique<MainWindow>();
    window->resize(1000, 600);
    window->streamVideo();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(showsNoSignal(*window, 1), 5000);
    QVERIFY(!showsNoSignal(*window, 0));
    QVERIFY(liveView(*window)->badge(1).text().contains("KS2560A0002"));
    window->updateFps();
    QVERIFY2(fpsText(*window).contains(QRegularExpression(QString::fromUtf8(R"(^Camera fps: Cam0 \d+\.\d · Cam1 No signal$)"))),
             qPrintable(fpsText(*window)));
    QVERIFY(prompts.isEmpty());
    // Both pictures' places fit into the view, the missing one's too.
    window->on_actionZoom_Fit_triggered();
    LiveView* view = liveView(*window);
    const auto both = ZoomFit::compute({QPointF(0, 0), QPointF(2560, 0)}, QSizeF(2560, 1440),
                                       QSize(view->width(), view->height() - 2));
    QVERIFY(both);
    QCOMPARE(view->transform().m11(), both->scale);

    QVERIFY(QFile::remove("unplugged"));
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!showsNoSignal(*window, 1), 5000);
    QCOMPARE(window->slotDevice(1), 1);
    QVERIFY(pictureAt(2560));
    QCOMPARE(storedSetting("Camera/Cam1").toString(), QString("KS2560A0002"));
}

QTEST_MAIN(LostCameraTest)
#include "test_lost_camera.moc"
