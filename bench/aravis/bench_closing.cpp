// How long closing the main window takes with one GigE Vision camera (the
// stand-alone fake camera on 127.0.0.1): healthy, stopped just before the
// close, and stopped long enough before it to be known lost. GigE discovery
// broadcasts, so run it in a loopback-only network namespace:
//     scripts/netns-run.sh build/bench/aravis/bench_closing
#include "MainWindow.h"
#include "korvid2.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

constexpr char serial[] = "GV-BENCH";

struct Case
{
    const char* name;
    int stoppedBeforeCloseMs; // -1: the camera keeps running
};

// Until the device can be opened again (a lost camera is let go of in the background first).
bool waitUntilOpenable(int msLimit)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < msLimit) {
        if (CameraInit(0) == KORVID2_OK) {
            CameraFree(0);
            return true;
        }
        QTest::qWait(200);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("KORVID2_ARAVIS_GIGE", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString program = QStandardPaths::findExecutable("arv-fake-gv-camera-0.8");
    if (program.isEmpty()) {
        std::fprintf(stderr, "arv-fake-gv-camera-0.8 (aravis-tools) is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QProcess camera;
    camera.setProgram(program);
    camera.setArguments({"-i", "127.0.0.1", "-s", serial});
    camera.start();
    camera.waitForStarted();
    QTest::qWait(1000);
    int count = 0;
    CameraGetCount(&count);
    if (count < 1) {
        std::fprintf(stderr, "no GigE Vision camera found (run inside scripts/netns-run.sh)\n");
        return 1;
    }

    const Case cases[] = {{"healthy", -1}, {"stopped 0.3 s before", 300}, {"stopped 8 s before (known lost)", 8000}};
    QTextStream out(stdout);
    for (const Case& c : cases) {
        if (camera.state() == QProcess::NotRunning) {
            camera.start();
            camera.waitForStarted();
        }
        if (!waitUntilOpenable(30000)) {
            std::fprintf(stderr, "the camera cannot be opened again\n");
            return 1;
        }
        QFile::remove("setting.ini");
        auto window = std::make_unique<MainWindow>();
        window->streamVideo();
        QTest::qWait(2000);
        if (c.stoppedBeforeCloseMs >= 0) {
            camera.kill();
            camera.waitForFinished();
            QTest::qWait(c.stoppedBeforeCloseMs);
        }
        QElapsedTimer closing;
        closing.start();
        window->close();
        window.reset();
        out << c.name << ": closing took " << closing.elapsed() << " ms" << Qt::endl;
    }
    camera.kill();
    camera.waitForFinished();
    return 0;
}
