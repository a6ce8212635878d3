// The cameras' stream health: counted as frames arrive, fail, grow old and
// as a camera is unplugged and plugged in again; read from the badge's tool
// tip, Help → Station Status (and its text copy) and the log.
#include "LiveView.h"
#include "MainWindow.h"
#include "StationStatusDesk.h"
#include "StationStatusDialog.h"
#include "WindowTestSupport.h"
#include "korvid2_test.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

QStringList logged;

void keepInfo(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtInfoMsg)
        logged << message;
}

} // namespace

class StationStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countsAfterUnplugAndReplug();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
    QStringList prompts;
};

void StationStatusTest::init() { QVERIFY(startUnpluggableCase(dir, prompts)); }

void StationStatusTest::cleanup()
{
    window.reset();
    endUnpluggableCase();
}

void StationStatusTest::countsAfterUnplugAndReplug()
{
    window = std::make_unique<MainWindow>();
    auto* desk = window->findChild<StationStatusDesk*>();
    QVERIFY(desk);
    QVERIFY(window->findChild<QMenu*>("menu_Help")->actions().contains(desk->statusAction()));
    window->streamVideo();
    QTRY_VERIFY_WITH_TIMEOUT(desk->counts().at(0).delivered > 0 && desk->counts().at(1).delivered > 0, 10000);

    writePlugFile("KS2560A0002");
    QTRY_VERIFY_WITH_TIMEOUT(liveView(*window)->badge(1).has(SlotBadge::State::NoSignal), 5000);
    const std::uint64_t deliveredWhileLost = desk->counts().at(1).delivered;
    QCOMPARE(desk->counts().at(1).lost, 1u);
    QCOMPARE(desk->counts().at(1).reopened, 0u);
    QVERIFY(desk->counts().at(1).failedQueries > 0);

    QVERIFY(QFile::remove("unplugged"));
    QTRY_VERIFY_WITH_TIMEOUT(!liveView(*window)->badge(1).has(SlotBadge::State::NoSignal), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(desk->counts().at(1).delivered > deliveredWhileLost, 5000);
    // Paused, each picture wears its badge.
    window->pauseVideo();

    const std::vector<StreamCounts> counts = desk->counts();
    QCOMPARE(counts.size(), std::size_t(2));
    QCOMPARE(counts[1].lost, 1u);
    QCOMPARE(counts[1].reopened, 1u);
    QCOMPARE(counts[0].lost, 0u);
    QCOMPARE(counts[0].reopened, 0u);
    QCOMPARE(counts[0].failedQueries, 0u);

    // A frame too old for the display is dropped and counted.
    feedFrame(*window, 0, QSize(2560, 1440), 50, 5000);
    QCOMPARE(desk->counts().at(0).tooOld, counts[0].tooOld + 1);

    // The badge's tool tip.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!liveView(*window)->badgeBox(1).isEmpty());
    QWidget* viewport = liveView(*window)->viewport();
    const QPoint onBadge = liveView(*window)->badgeBox(1).center().toPoint();
    QCOMPARE(liveView(*window)->badgeSlotAt(onBadge), 1);
    QHelpEvent help(QEvent::ToolTip, onBadge, viewport->mapToGlobal(onBadge));
    QApplication::sendEvent(viewport, &help);
    QVERIFY2(QToolTip::text().contains("Times lost: 1") && QToolTip::text().contains("Times reopened: 1"),
             qPrintable(QToolTip::text()));

    desk->statusAction()->trigger();
    StationStatusDialog* dialog = desk->dialog();
    QVERIFY(dialog && dialog->isVisible());
    QTableWidget* table = dialog->table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QString("Times lost"));
    QCOMPARE(table->item(1, 5)->text(), QString("1"));
    QCOMPARE(table->item(1, 6)->text(), QString("1"));
    dialog->copy();
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].split('\t').size(), 7);
    QVERIFY(lines[2].startsWith("1\t"));
    QVERIFY(lines[2].endsWith("\t1\t1"));

    // A line per camera whose counts changed, none when nothing did.
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepInfo);
    desk->logChanges();
    desk->logChanges();
    qInstallMessageHandler(previous);
    QCOMPARE(logged.size(), 2);
    QVERIFY2(logged[1].startsWith("camera 1: ") && logged[1].contains("lost 1 times, reopened 1 times"),
             qPrintable(logged[1]));
}

QTEST_MAIN(StationStatusTest)
#include "test_station_status.moc"
