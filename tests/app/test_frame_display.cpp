// Frames reaching the main window: which are shown, where a slot's first
// picture goes, freezing, the rate label, Rearrange and the language switch.
#include "CalibrationFile.h"
#include "DisplayPlanner.h"
#include "GlobalPoolBlocker.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace windowtest;

namespace {

const QSize frame(64, 48);

int valueOfSlot(int slot) { return 10 + 40 * slot; }

QString serialOfDevice(int device)
{
    char serial[16] = {};
    CameraReadSerialNumber(device, serial, 12);
    return QString::fromLatin1(serial);
}

} // namespace

class FrameDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameAgeDecidesWhatIsShown_data();
    void frameAgeDecidesWhatIsShown();
    void firstPictureTakesStoredPositionAndFitsView_data();
    void firstPictureTakesStoredPositionAndFitsView();
    void frozenDisplayKeepsPictureUntilSnapshot();
    void storedFreezeHoldsFromTheStart();
    void emptyFrameNeverBecomesPicture();
    void displayNeverWaitsOnQtsPool_data();
    void frozenPictureFollowsTheZoom();
    void closingWithFramesInFlightLosesNothing();
    void displayNeverWaitsOnQtsPool();
    void rateLabelAfterTicks_data();
    void rateLabelAfterTicks();

    void rearrangeFollowsScreenOrder_data();
    void rearrangeFollowsScreenOrder();
    void rearrangeInDemoModeWritesNoSerial();

    void languageSwitchedTwiceReturnsToStart_data();
    void languageSwitchedTwiceReturnsToStart();
    void startLanguageHoldsForThisStartOnly_data();
    void startLanguageHoldsForThisStartOnly();

private:
    std::unique_ptr<MainWindow> startDemo(int slotCount, const QMap<QString, QVariant>& extra = {});

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void FrameDisplayTest::init()
{
    QVERIFY(startCase(dir, prompts));
}

void FrameDisplayTest::cleanup() { Prompt::clearAnswerer(); }

// Demo slotCount without demo images: nothing arrives but the frames a test feeds
// (the capture threads start only once the event loop runs).
std::unique_ptr<MainWindow> FrameDisplayTest::startDemo(int slotCount, const QMap<QString, QVariant>& extra)
{
    korvid2test::useSimulatedCameras(0);
    const QMap<QString, QVariant> values{{"Camera/Demo", slotCount}, {"File/Width", frame.width()},
                                   {"File/Height", frame.height()}, {"File/Lang", 1}};
    writeSettings(values, extra);
    auto window = std::make_unique<MainWindow>();
    window->resize(1000, 700);
    return window;
}

void FrameDisplayTest::frameAgeDecidesWhatIsShown_data()
{
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("shown");
    QTest::newRow("fresh") << qint64(0) << true;
    QTest::newRow("inside the limit") << qint64(290) << true;
    QTest::newRow("301 ms old") << qint64(301) << false;
    QTest::newRow("far in the past") << qint64(60000) << false;
    QTest::newRow("stamped in the future") << qint64(-1000) << false;
}

void FrameDisplayTest::frameAgeDecidesWhatIsShown()
{
    QFETCH(qint64, ageMs);
    QFETCH(bool, shown);
    auto window = startDemo(1);
    feedFrame(*window, 0, frame, 99, quint64(ageMs));
    QCOMPARE(pictures(*window).size(), shown ? 1 : 0);
}

void FrameDisplayTest::firstPictureTakesStoredPositionAndFitsView_data()
{
    QTest::addColumn<QVariant>("storedX");
    QTest::addColumn<QVariant>("storedY");
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<QRectF>("sceneRect");
    // Slots 0 and 1 have no keys: side by side, from the left.
    QTest::newRow("no keys: beside the others") << QVariant() << QVariant() << QPointF(128, 0)
                                                << QRectF(0, 0, 192, 48);
    QTest::newRow("stored cell") << QVariant(640) << QVariant(0) << QPointF(640, 0) << QRectF(0, 0, 704, 48);
    QTest::newRow("stored fraction truncated") << QVariant("100.75") << QVariant("50.5") << QPointF(100, 50)
                                               << QRectF(0, 0, 164, 98);
    // Beyond reach: as if nothing were stored.
    QTest::newRow("1e308") << QVariant("1e308") << QVariant(0) << QPointF(128, 0) << QRectF(0, 0, 192, 48);
    QTest::newRow("-2^31") << QVariant(0) << QVariant(-2147483648.0) << QPointF(128, 0) << QRectF(0, 0, 192, 48);
    QTest::newRow("2^31") << QVariant(2147483648.0) << QVariant(2147483648.0) << QPointF(128, 0)
                          << QRectF(0, 0, 192, 48);
    QTest::newRow("not a number") << QVariant("nan") << QVariant(0) << QPointF(128, 0) << QRectF(0, 0, 192, 48);
}

void FrameDisplayTest::firstPictureTakesStoredPositionAndFitsView()
{
    QFETCH(QVariant, storedX);
    QFETCH(QVariant, storedY);
    QFETCH(QPointF, expected);
    QFETCH(QRectF, sceneRect);
    QMap<QString, QVariant> keys;
    if (storedX.isValid())
        keys = {{"Pos/X2", storedX}, {"Pos/Y2", storedY}};
    auto window = startDemo(3, keys);
    QGraphicsView* gv = view(*window);
    const QTransform before = gv->transform();
    feedFrame(*window, 0, frame, valueOfSlot(0));
    feedFrame(*window, 1, frame, valueOfSlot(1));
    // Fitted already, the place of slot 2, still waiting for its first frame, included.
    QVERIFY(gv->transform() != before);
    feedFrame(*window, 2, frame, valueOfSlot(2));

    CameraPicture* third = pictureOfValue(*window, valueOfSlot(2));
    QVERIFY(third);
    QCOMPARE(third->pos(), expected);
    QCOMPARE(third->flags(), QGraphicsItem::ItemIsMovable);

    const QRectF rect = sceneRect;
    QCOMPARE(scene(*window)->sceneRect(), rect);
    const double scale = std::min((gv->width() - 2) / rect.width(), (gv->height() - 2) / rect.height());
    QCOMPARE(gv->transform().m11(), scale);
    QCOMPARE(gv->transform().m22(), scale);
    QCOMPARE(storedSetting("File/Zoom").toDouble(), scale);
    const bool refused = storedX.isValid() && expected == QPointF(128, 0);
    QCOMPARE(statusText(*window).contains("The stored position of camera 2 is out of reach"), refused);
}

void FrameDisplayTest::frozenDisplayKeepsPictureUntilSnapshot()
{
    auto window = startDemo(1);
    feedFrame(*window, 0, frame, 10);
    action(*window, "actionFreeze")->trigger();
    QVERIFY(action(*window, "actionFreeze")->isChecked());
    QCOMPARE(storedSetting("File/FreezeImage").toBool(), true);
    feedFrame(*window, 0, frame, 20);
    feedFrame(*window, 0, frame, 30);
    CameraPicture* picture = pictures(*window).value(0);
    QVERIFY(picture);
    QCOMPARE(shownGrey(*picture), 10);

    window->updateFps();
    QCOMPARE(fpsText(*window), QString("Camera fps: Cam0 3.0"));

    window->saveImage();
    QCOMPARE(shownGrey(*picture), 30);
    QCOMPARE(pictures(*window).size(), 1);

    // Thawed, a snapshot shows the live frame, never one held while frozen.
    action(*window, "actionFreeze")->trigger();
    QCOMPARE(storedSetting("File/FreezeImage").toBool(), false);
    feedFrame(*window, 0, frame, 40);
    window->saveImage();
    QCOMPARE(shownGrey(*picture), 40);
}

void FrameDisplayTest::storedFreezeHoldsFromTheStart()
{
    auto window = startDemo(1, {{"File/FreezeImage", true}});
    QVERIFY(action(*window, "actionFreeze")->isChecked());
    feedFrame(*window, 0, frame, 10);
    feedFrame(*window, 0, frame, 20);
    CameraPicture* picture = pictures(*window).value(0);
    QVERIFY(picture);
    QCOMPARE(shownGrey(*picture), 10);
    action(*window, "actionFreeze")->trigger();
    feedFrame(*window, 0, frame, 30);
    QCOMPARE(shownGrey(*picture), 30);
}

void FrameDisplayTest::emptyFrameNeverBecomesPicture()
{
    auto window = startDemo(1);
    window->process(CapturedFrame{0, QImage(), nowMs(), {}, {}, {}});
    QVERIFY(pictures(*window).isEmpty());
    feedFrame(*window, 0, frame, 50);
    window->process(CapturedFrame{0, QImage(), nowMs(), {}, {}, {}});
    QCOMPARE(pictures(*window).size(), 1);
    QCOMPARE(pictures(*window).first()->pictureSize(), frame);
    QCOMPARE(shownGrey(*pictures(*window).first()), 50);
}

// Qt's pooled image conversion corrupts the waiting thread's stack (see
// ImageConversion.h); every way a frame reaches the screen must avoid it.
void FrameDisplayTest::displayNeverWaitsOnQtsPool_data()
{
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<bool>("frozen");
    QTest::newRow("grey") << false << false << false;
    QTest::newRow("grey, calibrated") << false << true << false;
    QTest::newRow("grey, frozen then saved") << false << false << true;
    QTest::newRow("colour") << true << false << false;
    QTest::newRow("colour, calibrated") << true << true << false;
    QTest::newRow("colour, frozen then saved") << true << false << true;
}

void FrameDisplayTest::displayNeverWaitsOnQtsPool()
{
    QFETCH(bool, colour);
    QFETCH(bool, calibrated);
    QFETCH(bool, frozen);
    // Large enough that Qt would split a conversion across its pool.
    const QSize large(640, 480);
    if (calibrated) {
        SlotCalibration identity;
        identity.matrix = cv::Mat::eye(3, 3, CV_64F);
        identity.sourceCorners = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
        identity.destinationCorners = identity.sourceCorners;
        QString error;
        QVERIFY2(CalibrationFile::write(CalibrationFile::fileName(0), identity, &error), qPrintable(error));
    }
    auto window = startDemo(1, {{"File/Width", large.width()}, {"File/Height", large.height()},
                                {"File/Trans", calibrated ? 1 : 0}, {"File/SaveCaptured", false}});
    QCOMPARE(window->isCalibrationEnabled(), calibrated);

    GlobalPoolBlocker pool;
    feedFrame(*window, 0, large, 40, 0, colour);
    if (frozen)
        action(*window, "actionFreeze")->trigger();
    feedFrame(*window, 0, large, 80, 0, colour);
    if (frozen)
        window->saveImage();
    QVERIFY2(pool.open(), "showing a frame waited on Qt's global thread pool");
    CameraPicture* picture = pictures(*window).value(0);
    QVERIFY(picture);
    QCOMPARE(qGray(picture->shownImage().pixel(5, 5)), 80);
}

// What a picture paints follows the view: the view's resolution when fitted,
// the frame's own when zoomed in, also for a picture that no frame refreshes.
void FrameDisplayTest::frozenPictureFollowsTheZoom()
{
    const QSize large(1280, 960);
    auto window = startDemo(1, {{"File/Width", large.width()}, {"File/Height", large.height()}});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    feedFrame(*window, 0, large, 60);
    action(*window, "actionFreeze")->trigger();
    feedFrame(*window, 0, large, 200);
    CameraPicture* picture = pictures(*window).value(0);
    QVERIFY(picture);
    QTRY_VERIFY(picture->shownImage().width() < picture->shownRegion().width());

    for (int step = 0; step < 12; ++step)
        window->zoomIn();
    QTRY_COMPARE(picture->shownImage().size(), picture->shownRegion().size());
    QVERIFY(picture->shownRegion().width() < large.width());
    QCOMPARE(shownGrey(*picture), 60);

    window->on_actionZoom_Fit_triggered();
    QTRY_COMPARE(picture->shownRegion(), DisplayPlanner::visiblePart(*view(*window), *picture).region);
    QVERIFY(picture->shownImage().width() < picture->shownRegion().width());
    QCOMPARE(shownGrey(*picture), 60);
}

// Frames still queued when the window goes hold pooled memory; the sanitizer
// build sees a leak if any of it does not come back.
void FrameDisplayTest::closingWithFramesInFlightLosesNothing()
{
    korvid2test::useSimulatedCameras(4);
    korvid2test::setSimulatedFrameRate(200);
    writeSettings({{"File/Lang", 1}});
    auto window = std::make_unique<MainWindow>();
    window->streamVideo();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 4, 10000);
    QThread::msleep(200); // the capture threads go on while the GUI thread is busy
    window->close();
    window.reset();
    korvid2test::setSimulatedFrameRate(25);
}

void FrameDisplayTest::rateLabelAfterTicks_data()
{
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QList<QList<int>>>("countsPerTick");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no device") << 0 << QList<QList<int>>{{}} << "Camera fps: no device";
    QTest::newRow("first tick unsmoothed") << 3 << QList<QList<int>>{{25, 25, 0}}
                                           << QString::fromUtf8("Camera fps: Cam0 25.0 · Cam1 25.0 · Cam2 0.0");
    QTest::newRow("second tick smoothed, zero rate takes count")
        << 3 << QList<QList<int>>{{25, 25, 0}, {20, 25, 7}} << QString::fromUtf8("Camera fps: Cam0 23.0 · Cam1 25.0 · Cam2 7.0");
}

void FrameDisplayTest::rateLabelAfterTicks()
{
    QFETCH(int, slotCount);
    QFETCH(QList<QList<int>>, countsPerTick);
    QFETCH(QString, expected);
    std::unique_ptr<MainWindow> window;
    if (slotCount == 0) {
        korvid2test::useSimulatedCameras(0);
        window = std::make_unique<MainWindow>();
    } else {
        window = startDemo(slotCount);
    }
    for (const QList<int>& counts : countsPerTick) {
        for (int slot = 0; slot < counts.size(); ++slot) {
            for (int i = 0; i < counts[slot]; ++i)
                feedFrame(*window, slot, QSize(8, 8), 1);
        }
        window->updateFps();
    }
    QCOMPARE(fpsText(*window), expected);
}

void FrameDisplayTest::rearrangeFollowsScreenOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPointF>>("dragged");
    QTest::addColumn<QList<int>>("screenOrder");
    QTest::newRow("row, out of order") << 1 << QList<QPointF>{{69, 3}, {137, 0}, {0, 7}} << QList<int>{2, 0, 1};
    QTest::newRow("row, in order") << 1 << QList<QPointF>{{3, 3}, {70, 1}, {130, 9}} << QList<int>{0, 1, 2};
    QTest::newRow("grid, out of order")
        << 0 << QList<QPointF>{{70, 60}, {0, 0}, {68, 2}, {1, 55}} << QList<int>{1, 2, 3, 0};
    QTest::newRow("grid, in order")
        << 0 << QList<QPointF>{{0, 0}, {66, 1}, {2, 50}, {65, 49}} << QList<int>{0, 1, 2, 3};
}

void FrameDisplayTest::rearrangeFollowsScreenOrder()
{
    QFETCH(int, mode);
    QFETCH(QList<QPointF>, dragged);
    QFETCH(QList<int>, screenOrder);
    const int count = dragged.size();
    korvid2test::useSimulatedCameras(count);
    writeSettings({{"Camera/Mode", mode}, {"Camera/Column", 2}, {"File/Lang", 1}});
    auto window = std::make_unique<MainWindow>();
    QStringList serials;
    for (int slot = 0; slot < count; ++slot)
        serials << storedSetting(QString("Camera/Cam%1").arg(slot)).toString();
    for (int slot = 0; slot < count; ++slot)
        feedFrame(*window, slot, frame, valueOfSlot(slot));
    for (int slot = 0; slot < count; ++slot)
        pictureOfValue(*window, valueOfSlot(slot))->setPos(dragged[slot]);

    action(*window, "actionRearrange")->trigger();

    const int columns = mode == 1 ? count : 2;
    bool reordered = false;
    for (int k = 0; k < count; ++k) {
        const int slot = screenOrder[k];
        reordered = reordered || slot != k;
        const QPointF cell((k % columns) * frame.width(), (k / columns) * frame.height());
        QCOMPARE(pictureOfValue(*window, valueOfSlot(slot))->pos(), cell);
        QCOMPARE(storedSetting(QString("Camera/Cam%1").arg(k)).toString(), serials[slot]);
        QCOMPARE(storedSetting(QString("Pos/X%1").arg(k)).toDouble(), cell.x());
        QCOMPARE(storedSetting(QString("Pos/Y%1").arg(k)).toDouble(), cell.y());
    }
    QCOMPARE(prompts, reordered ? QStringList{"Restart to continue."} : QStringList{});
    QCOMPARE(window->slotDevice(0), 0); // the running slotCount keep their cameras until the restart
    QCOMPARE(serialOfDevice(window->slotDevice(0)), serials[0]);
}

void FrameDisplayTest::rearrangeInDemoModeWritesNoSerial()
{
    auto window = startDemo(3);
    for (int slot = 0; slot < 3; ++slot)
        feedFrame(*window, slot, frame, valueOfSlot(slot));
    const QList<QPointF> dragged{{69, 3}, {137, 0}, {0, 7}};
    for (int slot = 0; slot < 3; ++slot)
        pictureOfValue(*window, valueOfSlot(slot))->setPos(dragged[slot]);

    action(*window, "actionRearrange")->trigger();

    QCOMPARE(pictureOfValue(*window, valueOfSlot(2))->pos(), QPointF(0, 0));
    QCOMPARE(pictureOfValue(*window, valueOfSlot(0))->pos(), QPointF(frame.width(), 0));
    QVERIFY(prompts.isEmpty());
    QSettings store("setting.ini", QSettings::IniFormat);
    store.beginGroup("Camera");
    QVERIFY(store.childKeys().filter(QRegularExpression("^Cam\\d$")).isEmpty());
}

void FrameDisplayTest::languageSwitchedTwiceReturnsToStart_data()
{
    QTest::addColumn<int>("startLanguage");
    QTest::newRow("English first") << 1;
    QTest::newRow("Chinese first") << 2;
}

void FrameDisplayTest::languageSwitchedTwiceReturnsToStart()
{
    QFETCH(int, startLanguage);
    QVERIFY(QDir().mkpath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_QM_FILE), "lang/orvalo_zh_CN.qm"));
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"File/Lang", startLanguage}, {"File/Title", "Line 3 inspection"}});
    auto window = std::make_unique<MainWindow>();
    QAction* play = action(*window, "action_Play");
    const QString startText = play->text();
    QCOMPARE(startText == "&Play", startLanguage == 1);
    QCOMPARE(window->windowTitle(), QString("Line 3 inspection"));

    window->switchlanguage();
    QVERIFY(play->text() != startText);
    QCOMPARE(window->windowTitle(), QString("Line 3 inspection"));
    window->switchlanguage();
    QCOMPARE(play->text(), startText);
    QCOMPARE(window->windowTitle(), QString("Line 3 inspection"));
    window.reset();
    QCOMPARE(storedSetting("File/Lang").toInt(), startLanguage);
}

void FrameDisplayTest::startLanguageHoldsForThisStartOnly_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::newRow("English over stored Chinese") << 2 << 1;
    QTest::newRow("Chinese over stored English") << 1 << 2;
}

void FrameDisplayTest::startLanguageHoldsForThisStartOnly()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QVERIFY(QDir().mkpath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_QM_FILE), "lang/orvalo_zh_CN.qm"));
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"File/Lang", stored}});
    auto window = std::make_unique<MainWindow>(nullptr, Language(chosen));
    QCOMPARE(action(*window, "action_Play")->text() == "&Play", chosen == int(Language::English));
    window.reset();
    QCOMPARE(storedSetting("File/Lang").toInt(), stored);
}

QTEST_MAIN(FrameDisplayTest)
#include "test_frame_display.moc"
