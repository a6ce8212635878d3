// Serial command parsing, framing and execution without a serial line, the
// Trigger action, and the X11 layer on a platform without X11.

#include "CameraMessageFilter.h"
#include "CameraTrigger.h"
#include "CommandFramer.h"
#include "FakeRemoteHost.h"
#include "GlobalHotkey.h"
#include "LibraryCalls.h"
#include "RemoteCommand.h"
#include "SerialRemote.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <algorithm>

namespace {

// Stands for "no camera index": the index is a number too large for an int.
constexpr int noCamera = -1000;
// Stands for "no usable value".
constexpr double noValue = -1000.0;

const QString overlongMarker = QStringLiteral("<overlong>");

QStringList linesAsText(const QVector<CommandFramer::Line>& lines)
{
    QStringList texts;
    for (const CommandFramer::Line& line : lines)
        texts.append(line.kind == CommandFramer::Line::Kind::Overlong ? overlongMarker : QString::fromUtf8(line.text));
    return texts;
}

} // namespace

class TestRemoteProtocol : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void framing_data();
    void framing();
    void quietSenderEndsCommand();
    void everyReceptionKeepsTheStatus();
    void overlongLineReportedAndSkipped();
    void randomBytesStayInRange_data();
    void randomBytesStayInRange();
    void triggerAction_data();
    void triggerAction();
    void x11LayerInactiveOffscreen();
};

void TestRemoteProtocol::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("camera");
    QTest::addColumn<double>("real");
    QTest::addColumn<int>("integer");

    QTest::newRow("word alone") << "trigger" << "TRIGGER" << 1 << -1 << noValue << -1;
    QTest::newRow("word trimmed") << "\tgain\r" << "GAIN" << 1 << -1 << noValue << -1;
    QTest::newRow("empty") << "" << "" << 1 << -1 << noValue << -1;
    QTest::newRow("value for every camera") << "GAIN 12" << "GAIN" << 2 << -1 << 12.0 << 12;
    QTest::newRow("camera and value") << "gain 0 12" << "GAIN" << 3 << 0 << 12.0 << 12;
    QTest::newRow("further pieces ignored") << "GAIN 1 12 99" << "GAIN" << 4 << 1 << 12.0 << 12;
    QTest::newRow("two spaces: empty camera reads 0") << "EXPOSURE  5000" << "EXPOSURE" << 3 << 0 << 5000.0 << 5000;
    QTest::newRow("fraction truncated") << "EXPOSURE 99.9" << "EXPOSURE" << 2 << -1 << 99.9 << 99;
    QTest::newRow("fraction kept") << "GAMMA 1.25" << "GAMMA" << 2 << -1 << 1.25 << 1;
    QTest::newRow("pieces trimmed") << "GAIN \t2\t \t7\r\n" << "GAIN" << 3 << 2 << 7.0 << 7;
    QTest::newRow("negative value") << "GAIN -3" << "GAIN" << 2 << -1 << noValue << -1;
    QTest::newRow("text value reads 0") << "GAIN abc" << "GAIN" << 2 << -1 << 0.0 << 0;
    QTest::newRow("nan") << "GAIN nan" << "GAIN" << 2 << -1 << noValue << -1;
    QTest::newRow("inf") << "GAIN inf" << "GAIN" << 2 << -1 << noValue << -1;
    QTest::newRow("minus inf") << "GAMMA -inf" << "GAMMA" << 2 << -1 << noValue << -1;
    QTest::newRow("overflowing double") << "GAMMA 1e400" << "GAMMA" << 2 << -1 << noValue << -1;
    QTest::newRow("too large for an int") << "EXPOSURE 1e20" << "EXPOSURE" << 2 << -1 << 1e20 << -1;
    QTest::newRow("int limit") << "EXPOSURE 2147483647.9" << "EXPOSURE" << 2 << -1 << 2147483647.9 << 2147483647;
    QTest::newRow("above int limit") << "EXPOSURE 2147483648" << "EXPOSURE" << 2 << -1 << 2147483648.0 << -1;
    QTest::newRow("negative camera: every camera") << "GAIN -2 5" << "GAIN" << 3 << -2 << 5.0 << 5;
    QTest::newRow("text camera reads 0") << "GAIN x 5" << "GAIN" << 3 << 0 << 5.0 << 5;
    QTest::newRow("fractional camera reads 0") << "GAIN 1.5 5" << "GAIN" << 3 << 0 << 5.0 << 5;
    QTest::newRow("camera too large") << "GAIN 99999999999 5" << "GAIN" << 3 << noCamera << 5.0 << 5;
    QTest::newRow("camera too small") << "GAIN -99999999999 5" << "GAIN" << 3 << noCamera << 5.0 << 5;
    QTest::newRow("save every camera") << "SAVE" << "SAVE" << 1 << -1 << noValue << -1;
    QTest::newRow("save one camera") << "save 2" << "SAVE" << 2 << 2 << noValue << -1;
    QTest::newRow("save text camera") << "SAVE abc" << "SAVE" << 2 << 0 << noValue << -1;
    QTest::newRow("save camera too large") << "SAVE 4294967296" << "SAVE" << 2 << noCamera << noValue << -1;
}

void TestRemoteProtocol::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(int, pieces);
    QFETCH(int, camera);
    QFETCH(double, real);
    QFETCH(int, integer);

    const RemoteCommand command = RemoteCommand::parse(text);
    QCOMPARE(command.text(), text);
    QCOMPARE(command.word(), word);
    QCOMPARE(command.pieceCount(), pieces);
    QCOMPARE(command.camera().value_or(noCamera), camera);
    QCOMPARE(command.realValue().value_or(noValue), real);
    QCOMPARE(command.integerValue().value_or(-1), integer);
}

void TestRemoteProtocol::framing_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("pending");

    const QByteArray limit(CommandFramer::maxLineLength, 'A');

    QTest::newRow("CR LF") << QByteArrayList{"TRIGGER\r\n"} << QStringList{"TRIGGER"} << QByteArray();
    QTest::newRow("LF") << QByteArrayList{"SAVE 1\n"} << QStringList{"SAVE 1"} << QByteArray();
    QTest::newRow("CR") << QByteArrayList{"SAVE 1\r"} << QStringList{"SAVE 1"} << QByteArray();
    QTest::newRow("split command") << QByteArrayList{"EXPO", "SURE 100\r", "\n"} << QStringList{"EXPOSURE 100"}
                                   << QByteArray();
    QTest::newRow("two commands at once") << QByteArrayList{"GAIN 10\r\nGAIN 20\r\n"}
                                          << QStringList{"GAIN 10", "GAIN 20"} << QByteArray();
    QTest::newRow("unfinished tail") << QByteArrayList{"GAIN 10\r\nGAIN 2"} << QStringList{"GAIN 10"}
                                     << QByteArray("GAIN 2");
    QTest::newRow("blank lines skipped") << QByteArrayList{"\r\n\n", "\r"} << QStringList{} << QByteArray();
    QTest::newRow("spaces are a command") << QByteArrayList{"  \n"} << QStringList{"  "} << QByteArray();
    QTest::newRow("line at the limit") << QByteArrayList{limit + "\n"} << QStringList{QString(limit)} << QByteArray();
    QTest::newRow("line over the limit") << QByteArrayList{limit + "B\nGAIN 1\n"}
                                         << QStringList{overlongMarker, "GAIN 1"} << QByteArray();
    QTest::newRow("overlong in pieces") << QByteArrayList{limit, "BBBB", "BBBB\r", "\nSAVE\n"}
                                        << QStringList{overlongMarker, "SAVE"} << QByteArray();
    QTest::newRow("overlong then tail") << QByteArrayList{limit + "B\rSA"} << QStringList{overlongMarker}
                                        << QByteArray("SA");
}

void TestRemoteProtocol::framing()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, pending);

    CommandFramer framer;
    QVector<CommandFramer::Line> framed;
    for (const QByteArray& chunk : chunks)
        framed += framer.feed(chunk);
    QCOMPARE(linesAsText(framed), lines);
    QCOMPARE(framer.hasPending(), !pending.isEmpty());
    QCOMPARE(framer.takePending(), pending);
    QVERIFY(!framer.hasPending());
}

void TestRemoteProtocol::quietSenderEndsCommand()
{
    FakeRemoteHost host;
    SerialRemote remote(host);
    remote.receive("TRIG");
    remote.receive("GER");
    QVERIFY(host.saveTimes.isEmpty());
    QTRY_COMPARE(host.saveTimes.size(), 1);
    QCOMPARE(host.statuses, QStringList{"COMMAND:TRIGGER"});

    // An overlong line ended by the pause runs nothing, and the next command is whole again.
    remote.receive(QByteArray(CommandFramer::maxLineLength + 1, 'T'));
    QTest::qWait(3 * SerialRemote::idleEndMs);
    remote.receive("TRIGGER\n");
    QCOMPARE(host.saveTimes.size(), 2);
}

void TestRemoteProtocol::everyReceptionKeepsTheStatus()
{
    FakeRemoteHost host;
    SerialRemote remote(host);
    for (const QByteArray& bytes : {QByteArray("HELLO\n"), QByteArray(), QByteArray("GAI"), QByteArray("N -1\n")})
        remote.receive(bytes);
    QCOMPARE(host.statusKept, 4);
    QCOMPARE(host.statuses, QStringList{"Unknown serial command: HELLO"});
}

void TestRemoteProtocol::overlongLineReportedAndSkipped()
{
    FakeRemoteHost host;
    SerialRemote remote(host);
    remote.receive(QByteArray(3000, 'X'));
    remote.receive(QByteArray(3000, 'X') + "TRIGGER\nSETDELAY 7\n");
    QCOMPARE(host.statuses,
             (QStringList{"Serial command longer than 4096 bytes dropped.", "COMMAND:SETDELAY 7"}));
    QCOMPARE(host.delaysSet, QVector<int>{7});
    QVERIFY(host.saveTimes.isEmpty());
}

void TestRemoteProtocol::randomBytesStayInRange_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("cameras") << false;
    QTest::newRow("demo") << true;
}

// Random bytes, biased toward the command words so that many commands are
// recognised, with two cameras served in swapped order.
void TestRemoteProtocol::randomBytesStayInRange()
{
    QFETCH(bool, demo);
    useLoggedCameras(2);
    FakeRemoteHost host;
    host.cameras = 2;
    host.devices = {1, 0};
    host.demo = demo;
    // Ignored slots are logged; thousands of those lines would bury the result.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QRandomGenerator random(20261218);
    const QByteArrayList tokens{"TRIGGER", "SETDELAY", "GAMMA", "CONTRAST", "EXPOSURE", "GAIN", "ADVANCEDGAIN",
                                "SAVE", " ", "  ", "\r\n", "\n", "-", "1", "2", "3", "0", "9999999999", "1e20",
                                "nan", "inf", ".5", "\t", "x"};
    {
        SerialRemote remote(host);
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes;
            const int parts = random.bounded(8);
            for (int part = 0; part < parts; ++part) {
                if (random.bounded(4) == 0)
                    bytes.append(char(random.bounded(256)));
                else
                    bytes.append(tokens.at(random.bounded(tokens.size())));
            }
            remote.receive(bytes);
            // Keep delayed triggers short so they fire within the run.
            host.delay = std::min(host.delay, 5);
        }
        QTest::qWait(3 * SerialRemote::idleEndMs);
    }

    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(host.badSlotReads, 0);
    const QStringList calls = changingCalls();
    if (demo)
        QCOMPARE(calls, QStringList());
    else
        QVERIFY(!calls.isEmpty());
    static const QRegularExpression onKnownDevice(QStringLiteral("^(Camera\\w+ [01]( |$)|CameraPulseLine$)"));
    for (const QString& call : calls)
        QVERIFY2(onKnownDevice.match(call).hasMatch(), qPrintable(call));
    QVERIFY(!host.saveTimes.isEmpty());
}

void TestRemoteProtocol::triggerAction_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("two cameras") << 2 << false << QStringList{"CameraTriggerShot 0", "CameraTriggerShot 1", "CameraPulseLine"};
    QTest::newRow("four cameras") << 4 << false
                                  << QStringList{"CameraTriggerShot 0", "CameraTriggerShot 1", "CameraTriggerShot 2",
                                                 "CameraTriggerShot 3", "CameraPulseLine"};
    QTest::newRow("no camera") << 0 << false << QStringList{"CameraPulseLine"};
    QTest::newRow("demo mode") << 2 << true << QStringList{};
}

void TestRemoteProtocol::triggerAction()
{
    QFETCH(int, cameras);
    QFETCH(bool, demo);
    QFETCH(QStringList, calls);

    useLoggedCameras(demo ? 0 : cameras);
    FakeRemoteHost host;
    host.cameras = cameras;
    host.demo = demo;
    CameraTrigger::fireAll(host);
    QCOMPARE(changingCalls(), calls);
}

void TestRemoteProtocol::x11LayerInactiveOffscreen()
{
    QWidget window;
    QTest::ignoreMessage(QtInfoMsg, "camera message inactive: no X11 display");
    CameraMessageFilter messages(&window);
    QVERIFY(!messages.isActive());

    GlobalHotkey hotkey;
    QTest::ignoreMessage(QtInfoMsg, "global hotkey inactive: no X11 display");
    QCOMPARE(hotkey.registerHotkey(), GlobalHotkey::Registration::Unavailable);
    QVERIFY(!hotkey.isRegistered());
    hotkey.unregisterHotkey();
}

QTEST_MAIN(TestRemoteProtocol)
#include "test_remote_protocol.moc"
