// The last snapshot in the status bar: its thumbnail once written, "failed"
// when it was not, and a click that opens it in the viewer, which fits it,
// shows it 1:1 and pages through the folder.
#include "LastSnapshotButton.h"
#include "MainWindow.h"
#include "SnapshotViewer.h"
#include "SnapshotWriter.h"
#include "WindowTestSupport.h"

#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

const QSize frame(160, 90);
const int waitMs = 10000;

} // namespace

class LastSnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void thumbnailAndViewer();
    void failedSnapshotSaysSo();
    void showsTheLastOfQuickReports_data();
    void showsTheLastOfQuickReports();

private:
    std::unique_ptr<MainWindow> start(const QString& folder);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void LastSnapshotTest::init()
{
    QVERIFY(startCase(dir, prompts));
    korvid2test::useSimulatedCameras(0);
}

void LastSnapshotTest::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> LastSnapshotTest::start(const QString& folder)
{
    writeSettings({{"Camera/Demo", 1}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                   {"File/Lang", 1}, {"File/Type", 2}, {"File/Path", folder}, {"Pos/X0", 0}, {"Pos/Y0", 0}});
    auto window = std::make_unique<MainWindow>();
    if (!QTest::qWaitFor([&window] { return demoSlotsHaveSpoken(*window); }))
        qWarning("the demo slot did not say that its image is missing");
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not shown");
    return window;
}

void LastSnapshotTest::thumbnailAndViewer()
{
    auto window = start(".");
    auto* button = window->findChild<LastSnapshotButton*>("lastSnapshot");
    QVERIFY(button);
    QVERIFY(!button->isVisible());

    feedFrame(*window, 0, frame, 40);
    window->saveImageByName("one");
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), waitMs);
    feedFrame(*window, 0, frame, 200);
    window->saveImageByName("two");
    QTRY_COMPARE_WITH_TIMEOUT(button->lastWritten(), QDir::current().absoluteFilePath("two.png"), waitMs);
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->iconSize().height(), LastSnapshotButton::thumbnailHeight);

    button->click();
    SnapshotViewer* viewer = button->viewer();
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->path(), button->lastWritten());
    QVERIFY(viewer->isFitted());
    QCOMPARE(viewer->picture().size(), frame);
    QCOMPARE(qGray(viewer->picture().pixel(1, 1)), 200);
    QCOMPARE(viewer->message(), QString("two.png  160 x 90"));

    viewer->showPrevious();
    QCOMPARE(viewer->path(), QDir::current().absoluteFilePath("one.png"));
    QCOMPARE(qGray(viewer->picture().pixel(1, 1)), 40);
    viewer->showPrevious(); // the first: stays
    QCOMPARE(viewer->path(), QDir::current().absoluteFilePath("one.png"));
    viewer->showNext();
    QCOMPARE(viewer->path(), QDir::current().absoluteFilePath("two.png"));
    viewer->setFitted(false);
    QVERIFY(!viewer->isFitted());

    // A picture that cannot be read says so instead.
    QFile broken("broken.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    viewer->open(QDir::current().absoluteFilePath("broken.png"));
    QVERIFY(viewer->picture().isNull());
    QCOMPARE(viewer->message(), QString("Cannot read broken.png"));
}

void LastSnapshotTest::failedSnapshotSaysSo()
{
    auto window = start("no/such/folder");
    auto* button = window->findChild<LastSnapshotButton*>("lastSnapshot");
    feedFrame(*window, 0, frame, 40);
    window->saveImageByName("lost");
    QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), waitMs);
    QCOMPARE(button->text(), QString("failed"));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
    QVERIFY(button->lastWritten().isEmpty());
    button->click();
    QVERIFY(!button->viewer());
}

void LastSnapshotTest::showsTheLastOfQuickReports_data()
{
    // A path in a missing folder fails.
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("three written") << QStringList{"./a.png", "./b.jpg", "./c.bmp"};
    QTest::newRow("written, then failed") << QStringList{"./a.png", "./b.jpg", "./missing/c.png"};
    QTest::newRow("failed, then written") << QStringList{"./missing/a.png", "./b.png"};
}

// Snapshots reported together, as a burst's are: the button shows the last,
// its thumbnail from the writer, with no file read back (they are gone
// before the reports arrive).
void LastSnapshotTest::showsTheLastOfQuickReports()
{
    QFETCH(QStringList, paths);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const QSize sizes[] = {{400, 100}, {300, 300}, {800, 400}};
    const QSize thumbnails[] = {{128, 32}, {32, 32}, {64, 32}};
    SnapshotWriter writer;
    QStatusBar bar;
    LastSnapshotButton button(writer, bar);
    int lastWritten = -1;
    for (int i = 0; i < paths.size(); ++i) {
        QImage picture(sizes[i], QImage::Format_RGB32);
        picture.fill(colours[i]);
        const QByteArray format = QFileInfo(paths[i]).suffix().toLatin1();
        writer.write(picture, SnapshotTarget{paths[i], format, 90, false, {}});
        if (!paths[i].contains(QLatin1String("missing")))
            lastWritten = i;
    }
    QVERIFY(writer.waitForDone(waitMs));
    for (const QString& path : paths)
        QFile::remove(path);

    const bool lastFailed = lastWritten != paths.size() - 1;
    QTRY_COMPARE_WITH_TIMEOUT(button.toolTip().contains(QFileInfo(paths.last()).fileName()), true, waitMs);
    QCOMPARE(button.lastWritten(), QFileInfo(paths[lastWritten]).absoluteFilePath());
    if (lastFailed) {
        QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(button.text(), QString("failed"));
        return;
    }
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(button.iconSize(), thumbnails[lastWritten]);
    const QImage shown = button.icon().pixmap(button.iconSize()).toImage();
    QCOMPARE(shown.size(), thumbnails[lastWritten]);
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), colours[lastWritten]);
}

QTEST_MAIN(LastSnapshotTest)
#include "test_last_snapshot.moc"
