// Sustained rate of four simulated 2560 x 1440 cameras through the real
// window on two cores: frames per second per camera, the count of "drop"
// lines, the CPU the program takes (100 % = one core) and its resident
// memory at the end, the times each capture thread waited for the window to
// let go of its frames ("display behind"), grey and colour, calibration off
// and on, and colour calibrated with the clipping highlight, the histogram
// dock, and both; and grey and colour calibrated with the cameras behind a
// barrel lens, its correction composed into the same tables ("-lens").
//
// Run without arguments: it runs itself once per mode under
// `taskset -c 0,1` with KORVID2_SIMULATED=4, on the platform QT_QPA_PLATFORM
// names (offscreen when unset; under Xvfb with a window manager and
// QT_QPA_PLATFORM=xcb the window is maximised like the real program's).
// `bench_app_live [seconds [fps]]` measures each mode for `seconds` (default
// 10) after a two-second start, the cameras paced at `fps` (default 25).
// The simulated cameras write only what changes into the buffers they filled
// before, so that the figures are the display path's own. A real camera's
// frame costs its capture thread what its transfer does (a copy, or a Bayer
// conversion on the host); with BENCH_WHOLE_FRAMES set the simulated cameras
// write every frame whole, which stands for that.
// With GStreamer's gst-launch-1.0 on the PATH and a display it also measures,
// side by side, the pipeline a user would build instead: four live grey test
// sources of the same size, scaled to 480 x 270 each, composited and shown.
#include "BenchStart.h"
#include "CalibrationFile.h"
#include "CaptureThread.h"
#include "LargeBlocks.h"
#include "MainWindow.h"

#include "CameraPicture.h"
#include "korvid2_test.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QStandardPaths>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include <unistd.h>

namespace {

constexpr int cameraTotal = 4;
constexpr int warmUpMs = 2000;
const QSize frameSize(2560, 1440);
const QStringList modes{"grey-off",       "grey-on",         "grey-on-lens",        "colour-off",  "colour-on",
                        "colour-on-lens", "colour-on-clip",  "colour-on-histo",     "colour-on-clip-histo"};
// A lens of about 2.6 % at the frames' corners.
constexpr double barrelK1 = -0.08;

std::atomic<int> dropLines{0};

void countDrops(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg) {
        if (message == QLatin1String("drop"))
            ++dropLines;
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

struct Counts
{
    std::array<std::atomic<int>, cameraTotal> captured{};
    std::array<int, cameraTotal> shown{};
    std::array<int, cameraTotal> dropped{};

    void reset()
    {
        for (int slot = 0; slot < cameraTotal; ++slot) {
            captured[slot] = 0;
            shown[slot] = 0;
            dropped[slot] = 0;
        }
        dropLines = 0;
    }
};

// Counts what every capture thread delivers (in that thread), and hands each
// frame to the window's `process` through a queued connection of our own,
// as the window's own would, so that each "drop" line is known by camera.
bool watch(MainWindow& window, Counts& counts)
{
    for (CaptureThread* thread : window.findChildren<CaptureThread*>()) {
        if (!QObject::disconnect(thread, &CaptureThread::captured, &window, &MainWindow::process))
            return false;
        QObject::connect(
            thread, &CaptureThread::captured, thread,
            [&counts](const CapturedFrame& frame) {
                if (frame.slot >= 0 && frame.slot < cameraTotal)
                    ++counts.captured[frame.slot];
            },
            Qt::DirectConnection);
        QObject::connect(
            thread, &CaptureThread::captured, &window,
            [&window, &counts](const CapturedFrame& frame) {
                const int id = frame.slot;
                const int dropsBefore = dropLines;
                window.process(frame);
                if (id < 0 || id >= cameraTotal)
                    return;
                ++(dropLines == dropsBefore ? counts.shown : counts.dropped)[id];
            },
            Qt::QueuedConnection);
    }
    return true;
}

QString fpsText(MainWindow& window)
{
    const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return labels.size() > 1 ? labels[1]->text() : QString();
}

// The widths of the pictures on show: the rectified cut-outs are narrower than a frame.
QString pictureWidths(MainWindow& window)
{
    QStringList widths;
    for (QGraphicsItem* item : window.findChild<QGraphicsView*>("gvMain")->scene()->items(Qt::AscendingOrder)) {
        if (auto* picture = qgraphicsitem_cast<CameraPicture*>(item))
            widths << QString::number(picture->pictureSize().width());
    }
    return widths.join(' ');
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Resident memory in MB, from /proc.
double residentMegabytes(qint64 pid = 0)
{
    QFile status(pid ? QString("/proc/%1/status").arg(pid) : QString("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// A child's CPU seconds so far, from /proc (user and system time).
double childCpuSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields after the name start at the state (3rd); utime and stime are the 14th and 15th.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QString perSecond(double count, double seconds) { return QString::number(count / seconds, 'f', 1); }

// By slot: the times each capture thread waited for the window to let go of its frames.
std::array<std::uint64_t, cameraTotal> displayBehind(MainWindow& window)
{
    std::array<std::uint64_t, cameraTotal> behind{};
    for (CaptureThread* thread : window.findChildren<CaptureThread*>()) {
        if (thread->slot() >= 0 && thread->slot() < cameraTotal)
            behind[thread->slot()] = thread->health().counts().displayBehind;
    }
    return behind;
}

int measure(const QString& mode, int seconds)
{
    if (!modes.contains(mode)) {
        std::fprintf(stderr, "unknown mode %s, expected one of %s\n", qPrintable(mode), qPrintable(modes.join(' ')));
        return 2;
    }
    const bool calibrated = mode.contains("-on");
    const bool colour = mode.startsWith("colour");
    const bool clipping = mode.contains("clip");
    const bool histogram = mode.contains("histo");
    if (mode.endsWith("-lens"))
        korvid2test::setSimulatedLens(barrelK1);
    // Whole frames take most of a core at 60 fps in colour.
    korvid2test::keepBuffersBetweenQueries(!qEnvironmentVariableIsSet("BENCH_WHOLE_FRAMES"));
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    QString error;
    if (calibrated && !BenchStart::writeCalibrations(cameraTotal, &error)) {
        std::fprintf(stderr, "%s: calibration: %s\n", qPrintable(mode), qPrintable(error));
        return 1;
    }
    if (mode.endsWith("-lens")) {
        const std::optional<SlotCalibration> stored = CalibrationFile::read(CalibrationFile::fileName(0), &error);
        if (!stored || stored->lens.isIdeal()) {
            std::fprintf(stderr, "%s: the calibration carries no lens %s\n", qPrintable(mode), qPrintable(error));
            return 1;
        }
    }
    BenchStart::writeSettings(cameraTotal, frameSize, calibrated, colour);
    {
        QSettings store("setting.ini", QSettings::IniFormat);
        store.setValue("File/HighlightClipping", clipping);
        store.setValue("File/Histogram", histogram);
    }

    MainWindow window;
    if (window.cameraCount() != cameraTotal || window.frameSize() != frameSize
        || window.isCalibrationEnabled() != calibrated) {
        std::fprintf(stderr, "%s: the window did not start with %d calibrated=%d cameras of 2560 x 1440\n",
                     qPrintable(mode), cameraTotal, int(calibrated));
        return 1;
    }
    Counts counts;
    if (!watch(window, counts)) {
        std::fprintf(stderr, "%s: the capture threads are not connected to the window\n", qPrintable(mode));
        return 1;
    }
    window.show();

    QElapsedTimer clock;
    double cpuAtStart = 0;
    std::array<std::uint64_t, cameraTotal> behindAtStart{};
    QTimer::singleShot(warmUpMs, &window, [&] {
        counts.reset();
        behindAtStart = displayBehind(window);
        cpuAtStart = processCpuSeconds();
        clock.start();
    });
    int status = 0;
    QTimer::singleShot(warmUpMs + seconds * 1000, &window, [&] {
        const double elapsed = clock.elapsed() / 1000.0;
        const double cpu = 100 * (processCpuSeconds() - cpuAtStart) / elapsed;
        const int drops = dropLines;
        QString captured;
        QString shown;
        QString dropped;
        QString behind;
        const std::array<std::uint64_t, cameraTotal> behindAtEnd = displayBehind(window);
        for (int slot = 0; slot < cameraTotal; ++slot) {
            captured += ' ' + perSecond(counts.captured[slot], elapsed);
            shown += ' ' + perSecond(counts.shown[slot], elapsed);
            dropped += ' ' + QString::number(counts.dropped[slot]);
            behind += ' ' + QString::number(behindAtEnd[slot] - behindAtStart[slot]);
        }
        std::printf("%-10s %4.1f s  captured fps:%s  shown fps:%s  \"drop\" lines %d:%s  display behind:%s\n"
                    "           CPU %.0f %%, resident %.0f MB, status bar \"%s\", picture widths %s\n",
                    qPrintable(mode), elapsed, qPrintable(captured), qPrintable(shown), drops,
                    qPrintable(dropped), qPrintable(behind), cpu, residentMegabytes(), qPrintable(fpsText(window)),
                    qPrintable(pictureWidths(window)));
        std::fflush(stdout);
        status = window.isCalibrationEnabled() == calibrated ? 0 : 1;
        window.close();
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}

// Every mode in a process of its own, pinned to two cores.
int runAllModes(const QString& self, int seconds, const QString& fps)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("QT_QPA_PLATFORM"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KORVID2_SIMULATED", QString::number(cameraTotal));
    environment.insert("KORVID2_SIMULATED_FPS", fps);
    std::printf("four simulated 2560 x 1440 cameras at %s fps, taskset -c 0,1, %d s per mode\n",
                qPrintable(fps), seconds);
    std::fflush(stdout);
    return BenchStart::runModesPinned(self, modes, {QString::number(seconds)}, environment);
}

// The GStreamer pipeline of the same four cameras, scaled before compositing.
void measureGStreamer(int seconds, const QString& fps)
{
    const QString launcher = QStandardPaths::findExecutable("gst-launch-1.0");
    if (launcher.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("gstreamer  not measured: no gst-launch-1.0 on the PATH or no display\n");
        return;
    }
    QStringList pipeline{"compositor", "name=mix"};
    for (int k = 0; k < cameraTotal; ++k)
        pipeline << QString("sink_%1::xpos=%2").arg(k).arg(480 * k);
    pipeline << "!" << "videoconvert" << "!" << "ximagesink" << "sync=false";
    for (int k = 0; k < cameraTotal; ++k)
        pipeline << "videotestsrc" << "is-live=true" << "!"
                 << QString("video/x-raw,format=GRAY8,width=%1,height=%2,framerate=%3/1")
                        .arg(frameSize.width()).arg(frameSize.height()).arg(fps)
                 << "!" << "videoscale" << "!" << "video/x-raw,width=480,height=270" << "!" << QString("mix.sink_%1").arg(k);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start("taskset", QStringList{"-c", "0,1", launcher, "-q"} + pipeline);
    if (!child.waitForStarted())
        return;
    QThread::msleep(warmUpMs);
    // taskset replaces itself with the launcher, so the pid is the pipeline's.
    const double before = childCpuSeconds(child.processId());
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(seconds * 1000);
    const double cpu = 100 * (childCpuSeconds(child.processId()) - before) / (clock.elapsed() / 1000.0);
    std::printf("gstreamer  %4.1f s  grey, scaled to 480 x 270 before compositing: CPU %.0f %%, resident %.0f MB\n",
                clock.elapsed() / 1000.0, cpu, residentMegabytes(child.processId()));
    child.kill();
    child.waitForFinished();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool child = argc >= 3 && std::strcmp(argv[1], "--mode") == 0;
    const int secondsArgument = child ? 3 : 1;
    const int seconds = argc > secondsArgument ? std::max(1, std::atoi(argv[secondsArgument])) : 10;
    if (!child) {
        QCoreApplication app(argc, argv);
        const QString fps = argc > 2 ? QString::fromLatin1(argv[2]) : QString("25");
        if (fps.toDouble() <= 0) {
            std::fprintf(stderr, "usage: %s [seconds [fps]]\n", argv[0]);
            return 2;
        }
        const int status = runAllModes(QCoreApplication::applicationFilePath(), seconds, fps);
        measureGStreamer(seconds, fps);
        return status;
    }
    qInstallMessageHandler(countDrops);
    // As the program itself does.
    LargeBlocks::returnWhenFreed();
    QApplication app(argc, argv);
    return measure(QString::fromLatin1(argv[2]), seconds);
}
