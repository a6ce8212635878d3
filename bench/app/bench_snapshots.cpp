// Snapshots of four simulated 2560 x 1440 cameras through the real window on
// two cores, the cameras streaming meanwhile, grey and colour: triggers at a
// steady rate (200 at 10 per second by default), a burst of triggers at
// once, as a serial line delivers them, and the sustained rate (a trigger
// whenever the writer has a worker free, for ten seconds). For each:
// snapshots written, failed and dropped, the time until the last one is on
// disk, and the memory of the whole program (resident set before, and its
// peak during the phase).
//
// Run without arguments: it runs itself once per mode under
// `taskset -c 0,1` with QT_QPA_PLATFORM=offscreen and KORVID2_SIMULATED=4.
// `bench_app_snapshots [count [per-second [burst]]]` changes the paced
// count, its rate and the size of the burst (default 40).
#include "BenchStart.h"
#include "CameraPicture.h"
#include "MainWindow.h"
#include "SnapshotWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr int cameraTotal = 4;
constexpr int warmUpMs = 3000;
const QSize frameSize(2560, 1440);
const QStringList modes{"grey", "colour"};

// The window's debug lines ("drop" for every frame it had no time for) would
// drown the figures.
void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// VmRSS or VmHWM of this process in MiB; 0 when unknown.
double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The peak resident set counts from here on.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

constexpr int sustainedSeconds = 10;

struct Outcome
{
    int written = 0;
    int failed = 0;
    int dropped = 0;
    void count(bool ok) { ++(ok ? written : failed); }
    int reported() const { return written + failed + dropped; }
};

int picturesShown(MainWindow& window)
{
    int shown = 0;
    for (QGraphicsItem* item : window.findChild<QGraphicsView*>("gvMain")->scene()->items()) {
        if (qgraphicsitem_cast<CameraPicture*>(item))
            ++shown;
    }
    return shown;
}

void waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Phase
{
    MainWindow& window;
    SnapshotWriter& writer;
    const char* mode;
};

// Counts the reports of the writer from construction on, and prints them
// with the memory figures of the phase.
class Tally
{
public:
    explicit Tally(const Phase& phase)
        : phase(phase)
    {
        connections << QObject::connect(&phase.writer, &SnapshotWriter::written,
                                        [this](const QString&, bool ok, const QString&) { outcome.count(ok); });
        connections << QObject::connect(&phase.writer, &SnapshotWriter::dropped,
                                        [this](const QString&, int) { ++outcome.dropped; });
        waitFor([] { return false; }, 500);
        before = statusMiB("VmRSS:");
        resetPeak();
        clock.start();
    }
    ~Tally()
    {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }

    void waitForReports(int count) { waitFor([&] { return outcome.reported() >= count; }, 600000); }

    // A trigger as the serial line gives it, timed: the GUI thread is busy for that long.
    void trigger()
    {
        QElapsedTimer busy;
        busy.start();
        phase.window.saveImage();
        busyNs += busy.nsecsElapsed();
        ++triggers;
    }

    void print(const QString& title)
    {
        const double seconds = clock.elapsed() / 1000.0;
        std::printf("%-6s %-22s triggered %d: written %d, failed %d, dropped %d, not reported %d; last on disk "
                    "after %.1f s (%.1f written/s); GUI busy %.0f ms a trigger; RSS before %.0f MiB, peak %.0f MiB\n",
                    phase.mode, qPrintable(title), triggers, outcome.written, outcome.failed, outcome.dropped,
                    triggers - outcome.reported(), seconds, outcome.written / seconds,
                    triggers > 0 ? busyNs / 1e6 / triggers : 0.0, before, statusMiB("VmHWM:"));
        std::fflush(stdout);
    }

    int triggered() const { return triggers; }

private:
    const Phase& phase;
    QList<QMetaObject::Connection> connections;
    Outcome outcome;
    double before = 0;
    QElapsedTimer clock;
    qint64 busyNs = 0;
    int triggers = 0;
};

// Triggers `count` snapshots, `perSecond` of them a second (all at once when
// zero), and waits until every one is reported.
void triggered(const Phase& phase, const QString& title, int count, double perSecond)
{
    Tally tally(phase);
    if (perSecond <= 0) {
        while (tally.triggered() < count)
            tally.trigger();
    } else {
        QTimer pace;
        QObject::connect(&pace, &QTimer::timeout, [&] {
            if (tally.triggered() < count)
                tally.trigger();
        });
        pace.start(int(1000 / perSecond));
        waitFor([&] { return tally.triggered() == count; }, int(count / perSecond * 1000) + 60000);
    }
    tally.waitForReports(count);
    tally.print(title);
}

// A trigger whenever fewer snapshots are pending than the two cores can
// encode, so that the writer never waits and none is dropped.
void sustained(const Phase& phase)
{
    Tally tally(phase);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < sustainedSeconds * 1000) {
        if (phase.writer.pendingCount() < 2)
            tally.trigger();
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    tally.waitForReports(tally.triggered());
    tally.print(QString("sustained, %1 s").arg(sustainedSeconds));
}

int measure(const QString& mode, int count, double perSecond, int burst)
{
    if (!modes.contains(mode)) {
        std::fprintf(stderr, "unknown mode %s, expected one of %s\n", qPrintable(mode), qPrintable(modes.join(' ')));
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    BenchStart::writeSettings(cameraTotal, frameSize, false, mode == QLatin1String("colour"));

    MainWindow window;
    auto* writer = window.findChild<SnapshotWriter*>();
    if (window.cameraCount() != cameraTotal || window.frameSize() != frameSize || !writer) {
        std::fprintf(stderr, "%s: the window did not start with %d cameras of 2560 x 1440\n", qPrintable(mode),
                     cameraTotal);
        return 1;
    }
    window.show();
    waitFor([&] { return picturesShown(window) == cameraTotal; }, 20000);
    waitFor([] { return false; }, warmUpMs);
    if (picturesShown(window) != cameraTotal) {
        std::fprintf(stderr, "%s: the cameras show no pictures\n", qPrintable(mode));
        return 1;
    }
    const QByteArray name = mode.toLatin1();
    const Phase phase{window, *writer, name.constData()};
    triggered(phase, QString("%1 at %2/s").arg(count).arg(perSecond), count, perSecond);
    triggered(phase, QString("burst of %1").arg(burst), burst, 0);
    sustained(phase);
    window.close();
    return 0;
}

// Every mode in a process of its own, pinned to two cores.
int runAllModes(const QString& self, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KORVID2_SIMULATED", QString::number(cameraTotal));
    std::printf("four simulated 2560 x 1440 cameras streaming at %s fps, JPEG 75, taskset -c 0,1\n",
                qPrintable(environment.value("KORVID2_SIMULATED_FPS", "25")));
    std::fflush(stdout);
    return BenchStart::runModesPinned(self, modes, arguments, environment);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool child = argc >= 3 && std::strcmp(argv[1], "--mode") == 0;
    const int first = child ? 3 : 1;
    const int count = argc > first ? std::max(1, std::atoi(argv[first])) : 200;
    const double perSecond = argc > first + 1 ? std::atof(argv[first + 1]) : 10;
    const int burst = argc > first + 2 ? std::max(1, std::atoi(argv[first + 2])) : 40;
    if (!child) {
        QCoreApplication app(argc, argv);
        if (perSecond <= 0) {
            std::fprintf(stderr, "usage: %s [count [per-second [burst]]]\n", argv[0]);
            return 2;
        }
        return runAllModes(QCoreApplication::applicationFilePath(),
                           {QString::number(count), QString::number(perSecond), QString::number(burst)});
    }
    qInstallMessageHandler(quietDebug);
    QApplication app(argc, argv);
    return measure(QString::fromLatin1(argv[2]), count, perSecond, burst);
}
