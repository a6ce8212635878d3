// Feeds arbitrary bytes to the serial command path as they would arrive on
// the port: framed into lines (the same lines whether the bytes come at once
// or in small pieces), parsed and carried out on a stand-in for the main window
// over simulated cameras, for every shape of host (no camera, up to more than
// the window has slots, demo mode). The commands may do nothing, but what
// they do stays within the host's cameras and the values the library takes.
#include "CommandExecutor.h"
#include "CommandFramer.h"
#include "../FakeRemoteHost.h"
#include "RemoteCommand.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int simulatedCameras = 4;
// Slot to device, not in order, so that a slot taken for a device shows.
const QVector<int> slotDevices{3, 1, 0, 2};

void dropDebugOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "serial fuzz: %s\n", what);
        std::abort();
    }
}

struct HostShape
{
    int cameras;
    bool demo;
};

void checkLine(const CommandFramer::Line& line)
{
    if (line.kind == CommandFramer::Line::Kind::Overlong) {
        check(line.text.isEmpty(), "an overlong line kept its bytes");
        return;
    }
    check(!line.text.isEmpty(), "an empty command");
    check(line.text.size() <= CommandFramer::maxLineLength, "a command longer than a line may be");
    check(!line.text.contains('\r') && !line.text.contains('\n'), "a line end inside a command");
}

// The lines as the port delivers them, in pieces of the given sizes taken
// in turn, the last line ended as a quiet sender's is.
QVector<CommandFramer::Line> frame(const QByteArray& bytes, const std::vector<int>& pieces)
{
    CommandFramer framer;
    QVector<CommandFramer::Line> lines;
    for (int at = 0, turn = 0; at < bytes.size(); at += pieces[turn], turn = (turn + 1) % int(pieces.size())) {
        const int length = std::min(pieces[turn], bytes.size() - at);
        const QVector<CommandFramer::Line> completed = framer.feed(QByteArray::fromRawData(bytes.constData() + at, length));
        if (!completed.isEmpty())
            lines += completed;
    }
    const QByteArray pending = framer.takePending();
    if (!pending.isEmpty())
        lines.append({CommandFramer::Line::Kind::Command, pending});
    check(!framer.hasPending(), "bytes left after the line was ended");
    for (const CommandFramer::Line& line : lines)
        checkLine(line);
    return lines;
}

bool sameLines(const QVector<CommandFramer::Line>& a, const QVector<CommandFramer::Line>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].text != b[i].text)
            return false;
    }
    return true;
}

// Every camera call went to a device of one of the host's slots, with a value the library takes.
void checkCameraCalls(const HostShape& shape)
{
    QSet<int> addressable;
    for (int slot = 0; slot < std::min(shape.cameras, RemoteHost::slotCount); ++slot)
        addressable.insert(slotDevices[slot]);
    for (const std::string& entry : korvid2test::callLog()) {
        check(!shape.demo, "a camera call in demo mode");
        // TRIGGER's pulse on the line: no device, no value for the input to steer.
        if (entry == "CameraPulseLine")
            continue;
        const QStringList parts = QString::fromStdString(entry).split(' ');
        check(parts.size() == 3, "a camera call of another shape");
        bool deviceOk = false;
        const int device = parts[1].toInt(&deviceOk);
        check(deviceOk && addressable.contains(device), "a camera call for a device of no slot in use");
        bool valueOk = false;
        const double value = parts[2].toDouble(&valueOk);
        check(valueOk && std::isfinite(value) && value >= 0, "a camera value that is negative or not finite");
        if (parts[0] == QLatin1String("CameraSaveParameter"))
            check(value == 0, "a parameter set other than the first saved");
    }
}

void checkHost(const FakeRemoteHost& host)
{
    check(host.badSlotReads == 0, "a slot outside the host's cameras was asked for its device");
    for (const int delay : host.delaysSet)
        check(delay >= 1, "a save delay below 1 ms");
    for (const QString& status : host.statuses)
        check(!status.contains('\r') && !status.contains('\n'), "a line end in the status bar");
}

// A delayed trigger whose executor is gone still waits out its delay (up to
// INT_MAX ms) before Qt frees its timer; left alone, those of every input
// would pile up in the event dispatcher and slow the run down.
void dropOrphanedTimers()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    for (QObject* child : dispatcher->children()) {
        if (qstrcmp(child->metaObject()->className(), "QSingleShotTimer") == 0)
            delete child;
    }
}

void runOnHost(const QVector<RemoteCommand>& commands, const HostShape& shape)
{
    FakeRemoteHost host;
    host.cameras = shape.cameras;
    host.demo = shape.demo;
    host.devices = slotDevices;
    korvid2test::clearCallLog();
    {
        // Delayed triggers die with the executor, as they do with the window.
        CommandExecutor executor(host);
        for (const RemoteCommand& command : commands)
            executor.execute(command);
    }
    checkCameraCalls(shape);
    checkHost(host);
    dropOrphanedTimers();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Delayed triggers need an event dispatcher; kept for the life of the process.
    static QCoreApplication* application = new QCoreApplication(*argc, *argv);
    Q_UNUSED(application);
    // The executor logs every command it ignores: too much to read at fuzzing speed.
    qInstallMessageHandler(dropDebugOutput);
    korvid2test::useSimulatedCameras(simulatedCameras);
    for (int device = 0; device < simulatedCameras; ++device)
        CameraInit(device);
    korvid2test::setCallLogging(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QVector<CommandFramer::Line> lines = frame(bytes, {std::max(1, bytes.size())});
    check(sameLines(lines, frame(bytes, {1, 2, 1, 3, 5, 8})), "the lines depend on how the bytes arrived");
    QVector<RemoteCommand> commands;
    for (const CommandFramer::Line& line : lines) {
        if (line.kind == CommandFramer::Line::Kind::Command)
            commands.append(RemoteCommand::parse(QString::fromUtf8(line.text)));
    }
    const HostShape shapes[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {6, false}, {4, true}};
    for (const HostShape& shape : shapes)
        runOnHost(commands, shape);
    return 0;
}
