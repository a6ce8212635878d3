// The main window on a real X server: Ctrl+W taken from another window's
// focus, and the "QX CAMERA" message sent by the command-line tool.
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "X11Support.h"
#include "korvid2_test.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace windowtest;
using x11test::run;

namespace {

const QSize frame(40, 30);

// A window of its own that holds the keyboard focus meanwhile.
class FocusWindow : public QWidget
{
public:
    int wPresses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_W)
            ++wPresses;
        QWidget::keyPressEvent(event);
    }
};

QStringList snapshots() { return QDir(".").entryList({"snapshot-*"}, QDir::Files); }

} // namespace

class WindowX11Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hotkeyFromAnotherWindowSavesOneSnapshot();
    void cameraMessagesAreCounted();

private:
    std::unique_ptr<MainWindow> start();

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void WindowX11Test::init()
{
    QVERIFY(startCase(dir, prompts));
    korvid2test::useSimulatedCameras(0);
}

void WindowX11Test::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> WindowX11Test::start()
{
    writeSettings({{"Camera/Demo", 1}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                   {"File/Lang", 1}});
    auto window = std::make_unique<MainWindow>();
    window->show();
    feedFrame(*window, 0, frame, 70);
    if (!QTest::qWaitFor([&window] { return demoSlotsHaveSpoken(*window); }))
        qWarning("the demo slot did not say that its image is missing");
    return window;
}

void WindowX11Test::hotkeyFromAnotherWindowSavesOneSnapshot()
{
    auto window = start();
    QVERIFY2(prompts.isEmpty(), qPrintable(prompts.join(' '))); // the grab succeeded
    FocusWindow other;
    other.setWindowTitle("another window");
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    QVERIFY(run("xdotool", {"key", "ctrl+w"}));
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image " + QDir::currentPath() + "/snapshot-"), 10000);
    QTest::qWait(300);
    QCOMPARE(snapshots().size(), 1);
    QCOMPARE(other.wPresses, 0); // the grab took the key from the focused window
    QVERIFY(other.isActiveWindow());
}

void WindowX11Test::cameraMessagesAreCounted()
{
    auto window = start();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString id = QString::number(window->winId());
    for (int n = 0; n < 3; ++n) {
        QVERIFY(run(QStringLiteral(QXCAMERA_SEND), {"--window", id}));
        QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("%1 WM_USERDEFMSG received.").arg(n), 5000);
    }
    QVERIFY(snapshots().isEmpty());
}

QTEST_MAIN(WindowX11Test)
#include "test_window_x11.moc"
