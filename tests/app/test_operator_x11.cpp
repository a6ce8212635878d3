// The operator's window on a real X server with a window manager: full
// screen and back by its keys, the fit after each, the wheel zooming about
// the pointer, the menus' shortcuts, a modifier key alone leaving the typed
// barcode alone, and the window as it was last left.
#include "CameraPicture.h"
#include "InteractiveScene.h"
#include "MeasureKind.h"
#include "TextMark.h"
#include "LiveView.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "SettingDialog.h"
#include "WindowTestSupport.h"
#include "StatusIndicators.h"
#include "X11Support.h"
#include "ZoomFit.h"
#include "korvid2_test.h"

#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace windowtest;
using namespace x11test;

namespace {

const QSize frame(320, 180);

QRect screenGeometry(QWidget& window) { return window.screen()->geometry(); }

// The window manager has maximised the window, not only been asked to:
// isMaximized() says what the window asked for. A request to leave the
// state sent before the manager acted on it is overtaken by the maximising.
bool managerMaximised(QWidget& window)
{
    return window.isMaximized() && window.frameGeometry().width() == window.screen()->availableGeometry().width();
}

// Every picture lies inside the viewport, and the scale is the fit of the
// view's present size: the fit ran after the geometry changed.
bool fitsAllPictures(MainWindow& window, QString& why)
{
    QGraphicsView* gv = view(window);
    const QRectF viewport(gv->viewport()->rect());
    QList<QPointF> positions;
    for (CameraPicture* picture : pictures(window)) {
        positions << picture->pos();
        const QRectF shown = gv->viewportTransform().mapRect(picture->sceneBoundingRect());
        if (!viewport.adjusted(-1, -1, 1, 1).contains(shown)) {
            why = QString("slot %1 at %2,%3 %4x%5 outside %6x%7")
                      .arg(picture->slot())
                      .arg(shown.x())
                      .arg(shown.y())
                      .arg(shown.width())
                      .arg(shown.height())
                      .arg(viewport.width())
                      .arg(viewport.height());
            return false;
        }
    }
    const auto fit = ZoomFit::compute(positions, frame, QSize(gv->width(), gv->height() - 2));
    if (!fit || !qFuzzyCompare(fit->scale, gv->transform().m11())) {
        why = QString("scale %1, the fit of %2x%3 is %4")
                  .arg(gv->transform().m11())
                  .arg(gv->width())
                  .arg(gv->height())
                  .arg(fit ? fit->scale : 0);
        return false;
    }
    return true;
}

} // namespace

class OperatorX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fullScreenAndBackByKeys_data();
    void fullScreenAndBackByKeys();
    void wheelZoomsAboutThePointer();
    void shortcutsOfTheMenus();
    void modifierAloneKeepsTheBarcode();
    void snapshotKeyWorksInTheSettings();
    void windowComesBackAsItWasLeft_data();
    void windowComesBackAsItWasLeft();

private:
    void start();
    void settle();

    std::unique_ptr<WindowManager> manager;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
    QStringList prompts;
};

void OperatorX11Test::initTestCase()
{
    manager = std::make_unique<WindowManager>();
    QVERIFY2(manager->isRunning(), "openbox did not start");
}

void OperatorX11Test::init()
{
    QVERIFY(startCase(dir, prompts));
    korvid2test::useSimulatedCameras(0);
}

void OperatorX11Test::cleanup()
{
    window.reset();
    Prompt::clearAnswerer();
}

// Four demo slots side by side.
void writeDemoSettings()
{
    QMap<QString, QVariant> values{{"Camera/Demo", 4}, {"File/Width", frame.width()},
                                   {"File/Height", frame.height()}, {"File/Lang", 1}};
    for (int slot = 0; slot < 4; ++slot) {
        values[QString("Pos/X%1").arg(slot)] = slot * frame.width();
        values[QString("Pos/Y%1").arg(slot)] = 0;
    }
    writeSettings(values);
}

// The demo slots, showing the frames the test feeds.
void OperatorX11Test::start()
{
    writeDemoSettings();
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (int slot = 0; slot < 4; ++slot)
        feedFrame(*window, slot, frame, 40 + 50 * slot);
    QTRY_VERIFY(managerMaximised(*window)); // the first start's own doing
    QTRY_VERIFY(demoSlotsHaveSpoken(*window)); // no image files: said once, first
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

// The window manager's answers and the refit they cause have arrived.
void OperatorX11Test::settle() { QTest::qWait(300); }

void OperatorX11Test::fullScreenAndBackByKeys_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("from a normal window") << false;
    QTest::newRow("from a maximised window") << true;
}

void OperatorX11Test::fullScreenAndBackByKeys()
{
    QFETCH(bool, maximised);
    start();
    if (!maximised) {
        window->showNormal();
        window->setGeometry(120, 100, 900, 680);
        QTRY_COMPARE(window->geometry(), QRect(120, 100, 900, 680));
    }
    settle();
    const QRect before = window->geometry();
    QString why;
    QTRY_VERIFY2(fitsAllPictures(*window, why), qPrintable(why));
    // Outside full screen Esc leaves the window as it is.
    QVERIFY(pressKeys("Escape"));
    settle();
    QCOMPARE(window->geometry(), before);
    QCOMPARE(window->isMaximized(), maximised);

    QVERIFY(pressKeys("F4"));
    QTRY_VERIFY(window->isFullScreen());
    QTRY_COMPARE(window->geometry(), screenGeometry(*window));
    QVERIFY(!window->menuBar()->isVisible());
    QVERIFY(!window->findChild<QToolBar*>("toolBar")->isVisible());
    QVERIFY(!window->statusBar()->isVisible());
    QTRY_VERIFY2(fitsAllPictures(*window, why), qPrintable(why));
    settle();
    QVERIFY2(fitsAllPictures(*window, why), qPrintable(why));

    QVERIFY(pressKeys("Escape"));
    QTRY_VERIFY(!window->isFullScreen());
    QTRY_COMPARE(window->geometry(), before);
    QCOMPARE(window->isMaximized(), maximised);
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(window->statusBar()->isVisible());
    QTRY_VERIFY2(fitsAllPictures(*window, why), qPrintable(why));
    settle();
    QVERIFY2(fitsAllPictures(*window, why), qPrintable(why));
}

void OperatorX11Test::wheelZoomsAboutThePointer()
{
    start();
    settle();
    QGraphicsView* gv = view(*window);
    // Far enough in that the pictures overflow the view both ways and it can scroll.
    for (int step = 0; step < 20; ++step)
        action(*window, "actionZoom_In")->trigger();
    const double scale = gv->transform().m11();
    const QPoint pointer = gv->viewport()->rect().center() + QPoint(-130, 70);
    QVERIFY(movePointer(gv->viewport()->mapToGlobal(pointer)));
    QTRY_COMPARE(gv->viewport()->mapFromGlobal(QCursor::pos()), pointer);
    const QPointF under = gv->viewportTransform().inverted().map(QPointF(pointer));

    QVERIFY(turnWheel(4));
    QTRY_COMPARE(gv->transform().m11(), scale * ZoomFit::zoomStep);
    const QPointF now = gv->viewportTransform().map(under);
    QVERIFY2(QLineF(now, pointer).length() <= 1, qPrintable(QString("%1,%2").arg(now.x()).arg(now.y())));
    QCOMPARE(window->findChild<QLabel*>("lblZoom")->text(), StatusIndicators::zoomText(gv->transform().m11()));

    QVERIFY(turnWheel(5));
    QTRY_VERIFY(qFuzzyCompare(gv->transform().m11(), scale));

    // With a measuring tool in hand the wheel scrolls, and Ctrl with it zooms.
    auto* interactive = qobject_cast<InteractiveScene*>(scene(*window));
    interactive->setMeasureTool(MeasureKind::Line);
    const int scrolled = gv->verticalScrollBar()->value();
    QVERIFY(turnWheel(5));
    QTRY_VERIFY(gv->verticalScrollBar()->value() != scrolled);
    QCOMPARE(gv->transform().m11(), scale);
    QVERIFY(run("xdotool", {"keydown", "ctrl", "click", "4", "keyup", "ctrl"}));
    QTRY_VERIFY(qFuzzyCompare(gv->transform().m11(), scale * ZoomFit::zoomStep));
}

void OperatorX11Test::shortcutsOfTheMenus()
{
    start();
    settle();
    QGraphicsView* gv = view(*window);
    const double fitted = gv->transform().m11();

    QVERIFY(pressKeys("ctrl+equal"));
    QTRY_VERIFY(qFuzzyCompare(gv->transform().m11(), fitted * 1.1));
    QVERIFY(pressKeys("ctrl+minus"));
    QTRY_VERIFY(qFuzzyCompare(gv->transform().m11(), fitted));
    QVERIFY(pressKeys("ctrl+0"));
    QTRY_COMPARE(gv->transform().m11(), 1.0);
    QVERIFY(pressKeys("ctrl+f"));
    QTRY_VERIFY(qFuzzyCompare(gv->transform().m11(), fitted));

    QVERIFY(pressKeys("ctrl+s"));
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image"), 10000);
    QTRY_COMPARE(QDir(".").entryList({"snapshot-*"}, QDir::Files).size(), 1);
}

void OperatorX11Test::modifierAloneKeepsTheBarcode()
{
    start();
    action(*window, "actionBarcode")->trigger();
    pressScene(*scene(*window), QPointF(40, 150));
    auto* interactive = qobject_cast<InteractiveScene*>(scene(*window));
    QVERIFY(interactive && interactive->barcodeMark());
    view(*window)->setFocus();
    for (const char* key : {"4", "2", "Return"})
        QVERIFY(pressKeys(key));
    QTRY_COMPARE(interactive->barcodeMark()->barcode, QString("42"));
    QVERIFY(pressKeys("ctrl"));
    QVERIFY(pressKeys("shift"));
    QVERIFY(pressKeys("alt"));
    QTest::qWait(200);
    QCOMPARE(interactive->barcodeMark()->barcode, QString("42"));
}

void OperatorX11Test::snapshotKeyWorksInTheSettings()
{
    start();
    QSignalSpy saved(action(*window, "action_Save"), &QAction::triggered);
    window->openSetting();
    auto* dialog = window->findChild<SettingDialog*>();
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QVERIFY(pressKeys("ctrl+s"));
    QTRY_COMPARE(saved.count(), 1);
}

void OperatorX11Test::windowComesBackAsItWasLeft_data()
{
    QTest::addColumn<QString>("leftAs");
    QTest::newRow("a normal window") << "normal";
    QTest::newRow("maximised") << "maximised";
    QTest::newRow("full screen, entered from a normal window") << "full screen";
}

void OperatorX11Test::windowComesBackAsItWasLeft()
{
    QFETCH(QString, leftAs);
    writeDemoSettings();
    window = std::make_unique<MainWindow>();
    // Set before the window is shown. Set on a maximised window, the window
    // manager's late answers to leaving the maximised state (a move before
    // the resize) overwrote the normal geometry the window then keeps, now
    // and then on a loaded machine.
    const QRect normal(150, 120, 1000, 700);
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(normal);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(window->geometry(), normal);
    if (leftAs == "maximised") {
        window->showMaximized();
        QTRY_VERIFY(managerMaximised(*window));
    } else if (leftAs == "full screen") {
        action(*window, "actionFull_screen")->trigger();
        QTRY_VERIFY(window->isFullScreen());
    }
    settle();
    QVERIFY(window->close());
    window.reset();

    window = std::make_unique<MainWindow>();
    // Restored before it is shown: restored once mapped, it raced the window
    // manager's placement, which then kept the size the window was shown at.
    QCOMPARE(window->isMaximized(), leftAs == "maximised");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (leftAs == "maximised") {
        QTRY_VERIFY(managerMaximised(*window));
        window->showNormal();
    } else {
        settle();
        QVERIFY(!window->isMaximized());
        QVERIFY(!window->isFullScreen());
    }
    QTRY_COMPARE(window->geometry(), normal);
}

QTEST_MAIN(OperatorX11Test)
#include "test_operator_x11.moc"
