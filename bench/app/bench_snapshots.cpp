// Snapshots of four simulated 2560 x 1440 cameras through the real window on
// two cores, the cameras streaming meanwhile, grey and colour: triggers at a
// steady rate (200 at 10 per second by default), a burst of triggers at
// once, as a serial line delivers them, and the sustained rate (a trigger
// whenever the writer has a worker free, for ten seconds). For each:
// snapshots written, failed and dropped, the time until the last one is on
// disk, and the memory of the whole program (resident set before, and its
// peak during the phase). Then snapshots one at a time, JPEG and PNG: from
// the trigger to the report that the file is on disk, against encoding the
// picture that file holds and writing it.
//
// Run without arguments: it runs itself once per mode under
// `taskset -c 0,1` with QT_QPA_PLATFORM=offscreen and KORVID2_SIMULATED=4.
// `bench_app_snapshots [count [per-second [burst]]]` changes the paced
// count, its rate and the size of the burst (default 40).
#include "BenchStart.h"
#include "CameraPicture.h"
#include "MainWindow.h"
#include "RowEncoder.h"
#include "SnapshotWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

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

// The GUI thread sleeps between events, as in the program's own event loop:
// spinning would take a core from the encoders. The tick bounds how long a
// condition that no event announces goes unnoticed.
void waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QTimer tick;
    tick.start(5);
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
        waitFor([&] { return phase.writer.pendingCount() < 2; }, sustainedSeconds * 1000 - int(clock.elapsed()));
    }
    tally.waitForReports(tally.triggered());
    tally.print(QString("sustained, %1 s").arg(sustainedSeconds));
}

// Encodes `picture` as the snapshots' encoder does and writes it to `path`,
// on a thread of its own while the window goes on showing the cameras, as a
// snapshot's encoder runs. The milliseconds from its start to the file
// closed, timed on that thread; a negative figure when it failed.
double bareEncodeMs(const QImage& picture, const QByteArray& format, int quality, const QString& path)
{
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? picture : picture.convertToFormat(QImage::Format_RGB32);
    double ms = -1;
    bool finished = false;
    std::thread worker([&] {
        QElapsedTimer clock;
        clock.start();
        const auto encoder = RowEncoder::create(format, source.size(), grey, quality, QByteArray());
        QFile file(path);
        if (encoder && encoder->write(source.constBits(), source.bytesPerLine(), source.height())
            && encoder->finish() && file.open(QIODevice::WriteOnly) && file.write(encoder->bytes()) > 0) {
            file.close();
            ms = clock.nsecsElapsed() / 1e6;
        }
        QMetaObject::invokeMethod(qApp, [&finished] { finished = true; }, Qt::QueuedConnection);
    });
    waitFor([&] { return finished; }, 600000);
    worker.join();
    return ms;
}

// `count` snapshots in `format`, each triggered when none is pending: the
// time from the trigger to the report that its file is on disk, against the
// bare encode of the picture that file holds (decoded from it: the same
// pixels for PNG, the same picture within the encoder's rounding for JPEG),
// measured back to back; the ratio of the sums, and the median of the
// snapshots' own ratios, which one snapshot disturbed by something else on
// the cores does not move.
void oneAtATime(const Phase& phase, const QByteArray& format, int count)
{
    auto* settings = phase.window.findChild<QSettings*>();
    const int typeBefore = settings->value("File/Type", 1).toInt();
    settings->setValue("File/Type", format == "png" ? 2 : 1);
    const int quality = settings->value("File/Quality", 75).toInt();
    // The earlier phases' files reach the disk first: their writeback would
    // otherwise stall whichever timed write it meets.
    ::sync();
    int reports = 0;
    QString path;
    bool ok = false;
    const QMetaObject::Connection connection = QObject::connect(
        &phase.writer, &SnapshotWriter::written, [&](const QString& written, bool success, const QString&) {
            path = written;
            ok = success;
            ++reports;
        });
    double toFileMs = 0;
    double encodeMs = 0;
    int measured = 0;
    std::vector<double> ratios;
    for (int i = 0; i < count; ++i) {
        waitFor([&] { return phase.writer.pendingCount() == 0; }, 600000);
        const int before = reports;
        QElapsedTimer clock;
        clock.start();
        phase.window.saveImage();
        waitFor([&] { return reports > before; }, 600000);
        const double snapshotMs = clock.nsecsElapsed() / 1e6;
        const QImage picture = reports > before && ok ? QImage(path) : QImage();
        const double bareMs =
            picture.isNull() ? -1 : bareEncodeMs(picture, format, quality, QDir::current().filePath("bare." + format));
        if (bareMs < 0) {
            std::fprintf(stderr, "%s: snapshot %d was not written or could not be encoded again\n", phase.mode, i);
            continue;
        }
        toFileMs += snapshotMs;
        encodeMs += bareMs;
        ++measured;
        ratios.push_back(snapshotMs / bareMs);
    }
    QObject::disconnect(connection);
    settings->setValue("File/Type", typeBefore);
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios.empty() ? 0.0
                          : ratios.size() % 2 ? ratios[ratios.size() / 2]
                                              : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
    std::printf("%-6s %-22s %d of %d: trigger to file %.1f ms, bare encode %.1f ms, %.2f x (median %.2f x)\n",
                phase.mode, qPrintable(QString("one at a time, %1").arg(QString::fromLatin1(format.toUpper()))),
                measured, count, measured ? toFileMs / measured : 0.0, measured ? encodeMs / measured : 0.0,
                encodeMs > 0 ? toFileMs / encodeMs : 0.0, median);
    std::fflush(stdout);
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
    oneAtATime(phase, "jpg", 10);
    oneAtATime(phase, "png", 6);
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
