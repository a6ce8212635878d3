// Serial commands over a real serial line: a pseudo-terminal pair from
// socat, Vistrel's end opened as its port is, the test writing on the other.
// A pseudo-terminal keeps the speed and stop bits it is given but always
// reports 8 data bits and no parity. This program defines tcsetattr and
// tcgetattr in front of the C library's so that the terminal keeps those two
// as a UART does: what was last set on a descriptor is what it reads back.

#include "FakeRemoteHost.h"
#include "LibraryCalls.h"
#include "SerialRemote.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr tcflag_t framingBits = CSIZE | PARENB | PARODD;
QMutex askedMutex;
QHash<int, tcflag_t> asked; // the framing last set, by descriptor

} // namespace

extern "C" int tcsetattr(int fd, int action, const termios* attributes)
{
    using Real = int (*)(int, int, const termios*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
    if (attributes) {
        const QMutexLocker lock(&askedMutex);
        asked.insert(fd, attributes->c_cflag & framingBits);
    }
    return real(fd, action, attributes);
}

extern "C" int tcgetattr(int fd, termios* attributes)
{
    using Real = int (*)(int, termios*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcgetattr"));
    const int result = real(fd, attributes);
    const QMutexLocker lock(&askedMutex);
    if (result == 0 && asked.contains(fd))
        attributes->c_cflag = (attributes->c_cflag & ~framingBits) | asked.value(fd);
    return result;
}

class TestSerialLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void delayedTriggerWaitsForDelay();
    void pendingTriggersFireIndependently();
    void lineSettingsReachThePort_data();
    void lineSettingsReachThePort();

private:
    void openListening(const SerialLineSettings& line);
    void write(const QByteArray& bytes);
    // Lets the bytes cross the line and a command without line end end.
    void settle();

    QTemporaryDir linkFolder;
    QProcess socat;
    QPointer<QSerialPort> listening;
    std::unique_ptr<QSerialPort> sending;
    std::unique_ptr<FakeRemoteHost> host;
    std::unique_ptr<SerialRemote> remote;
};

void TestSerialLine::initTestCase()
{
    QVERIFY(linkFolder.isValid());
    const QString vistrelEnd = linkFolder.filePath(QStringLiteral("vistrel"));
    const QString senderEnd = linkFolder.filePath(QStringLiteral("sender"));
    socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                          QStringLiteral("pty,raw,echo=0,link=%1").arg(vistrelEnd),
                                          QStringLiteral("pty,raw,echo=0,link=%1").arg(senderEnd)});
    QVERIFY2(socat.waitForStarted(), "socat did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(vistrelEnd) && QFileInfo::exists(senderEnd), 5000);

    openListening(SerialLineSettings());
    QCOMPARE(listening->baudRate(), qint32(QSerialPort::Baud9600));

    sending = std::make_unique<QSerialPort>(senderEnd);
    QVERIFY2(sending->open(QIODevice::WriteOnly), qPrintable(sending->errorString()));
}

void TestSerialLine::openListening(const SerialLineSettings& line)
{
    delete listening;
    listening = SerialRemote::openPort(linkFolder.filePath(QStringLiteral("vistrel")), line, this);
    QVERIFY2(listening->isOpen(), qPrintable(listening->errorString()));
    connect(listening, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = listening->readAll();
        if (remote)
            remote->receive(bytes);
    });
}

void TestSerialLine::cleanupTestCase()
{
    sending.reset();
    delete listening;
    socat.terminate();
    socat.waitForFinished();
}

void TestSerialLine::init()
{
    host = std::make_unique<FakeRemoteHost>();
    remote = std::make_unique<SerialRemote>(*host);
}

void TestSerialLine::cleanup()
{
    remote.reset();
    host.reset();
}

void TestSerialLine::write(const QByteArray& bytes)
{
    QCOMPARE(sending->write(bytes), qint64(bytes.size()));
    QVERIFY(sending->waitForBytesWritten(1000) || sending->bytesToWrite() == 0);
}

void TestSerialLine::settle()
{
    QTest::qWait(4 * SerialRemote::idleEndMs);
}

void TestSerialLine::commands_data()
{
    QTest::addColumn<QByteArrayList>("writes");   // 10 ms apart
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QVector<int>>("devices");     // of slots 0, 1, ...
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("saves");
    QTest::addColumn<QVector<int>>("delaysSet");

    const QVector<int> inOrder{0, 1, 2};
    const QVector<int> none;
    auto onEvery = [](const QString& call, const QVector<int>& devices) {
        QStringList calls;
        for (const int device : devices)
            calls.append(call.arg(device));
        return calls;
    };

    QTest::newRow("trigger CR LF, no delay")
        << QByteArrayList{"trigger\r\n"} << 3 << inOrder << false << QStringList{"CameraPulseLine"} << QStringList{"COMMAND:TRIGGER"}
        << 0 << 1 << none;
    QTest::newRow("trigger without line end")
        << QByteArrayList{"TRIGGER"} << 3 << inOrder << false << QStringList{"CameraPulseLine"} << QStringList{"COMMAND:TRIGGER"} << 0
        << 1 << none;
    QTest::newRow("setdelay")
        << QByteArrayList{"SETDELAY 1500\r\n"} << 3 << inOrder << false << QStringList{}
        << QStringList{"COMMAND:SETDELAY 1500"} << 0 << 0 << QVector<int>{1500};
    QTest::newRow("setdelay 0") << QByteArrayList{"SETDELAY 0\r\n"} << 3 << inOrder << false << QStringList{}
                                << QStringList{"COMMAND:SETDELAY 0"} << 0 << 0 << none;
    QTest::newRow("setdelay -5") << QByteArrayList{"SETDELAY -5\r\n"} << 3 << inOrder << false << QStringList{}
                                 << QStringList{"COMMAND:SETDELAY -5"} << 0 << 0 << none;
    QTest::newRow("setdelay too large") << QByteArrayList{"SETDELAY 1e20\r\n"} << 3 << inOrder << false
                                        << QStringList{} << QStringList{"COMMAND:SETDELAY 1e20"} << 0 << 0 << none;
    QTest::newRow("setdelay the longest") << QByteArrayList{"SETDELAY 60000\r\n"} << 3 << inOrder << false
                                          << QStringList{} << QStringList{"COMMAND:SETDELAY 60000"} << 0 << 0
                                          << QVector<int>{60000};
    QTest::newRow("setdelay beyond the longest")
        << QByteArrayList{"SETDELAY 2147483647\r\n"} << 3 << inOrder << false << QStringList{}
        << QStringList{"COMMAND:SETDELAY 2147483647",
                       "SETDELAY 2147483647 refused: the longest delay is 60000 ms; the delay stays 0 ms."}
        << 0 << 0 << none;
    QTest::newRow("setdelay alone") << QByteArrayList{"SETDELAY\r\n"} << 3 << inOrder << false << QStringList{}
                                    << QStringList{} << 0 << 0 << none;
    QTest::newRow("exposure to every camera in slot order")
        << QByteArrayList{"EXPOSURE 5000\r\n"} << 3 << QVector<int>{2, 0, 1} << false
        << onEvery("CameraSetExposure %1 5000", {2, 0, 1}) << QStringList{"COMMAND:EXPOSURE 5000"} << 1 << 0 << none;
    QTest::newRow("exposure to one slot through its device")
        << QByteArrayList{"EXPOSURE 1 5000\r\n"} << 3 << QVector<int>{1, 0, 2} << false
        << QStringList{"CameraSetExposure 0 5000"} << QStringList{"COMMAND:EXPOSURE 1 5000"} << 1 << 0 << none;
    QTest::newRow("two spaces address slot 0")
        << QByteArrayList{"EXPOSURE  5000\r\n"} << 3 << QVector<int>{2, 0, 1} << false
        << QStringList{"CameraSetExposure 2 5000"} << QStringList{"COMMAND:EXPOSURE  5000"} << 1 << 0 << none;
    QTest::newRow("exposure truncated") << QByteArrayList{"EXPOSURE 99.9\r\n"} << 3 << inOrder << false
                                        << onEvery("CameraSetExposure %1 99", inOrder)
                                        << QStringList{"COMMAND:EXPOSURE 99.9"} << 1 << 0 << none;
    QTest::newRow("gamma as is") << QByteArrayList{"GAMMA 1.25\r\n"} << 3 << inOrder << false
                                 << onEvery("CameraSetGamma %1 1.25", inOrder) << QStringList{"COMMAND:GAMMA 1.25"}
                                 << 1 << 0 << none;
    QTest::newRow("contrast one slot") << QByteArrayList{"contrast 2 0.5\n"} << 3 << inOrder << false
                                       << QStringList{"CameraSetContrast 2 0.5"}
                                       << QStringList{"COMMAND:contrast 2 0.5"} << 1 << 0 << none;
    QTest::newRow("advanced gain") << QByteArrayList{"ADVANCEDGAIN 4\n"} << 2 << inOrder << false
                                   << onEvery("CameraSetAdvancedGain %1 4", {0, 1})
                                   << QStringList{"COMMAND:ADVANCEDGAIN 4"} << 1 << 0 << none;
    QTest::newRow("gain -3") << QByteArrayList{"GAIN -3\r\n"} << 3 << inOrder << false << QStringList{}
                             << QStringList{} << 0 << 0 << none;
    QTest::newRow("gain alone") << QByteArrayList{"GAIN\r\n"} << 3 << inOrder << false << QStringList{}
                                << QStringList{} << 0 << 0 << none;
    QTest::newRow("gain abc") << QByteArrayList{"GAIN abc\r\n"} << 3 << inOrder << false
                              << onEvery("CameraSetGain %1 0", inOrder) << QStringList{"COMMAND:GAIN abc"} << 1 << 0
                              << none;
    QTest::newRow("gain inf") << QByteArrayList{"GAIN inf\r\n"} << 3 << inOrder << false << QStringList{}
                              << QStringList{} << 0 << 0 << none;
    QTest::newRow("gain nan") << QByteArrayList{"GAIN 1 nan\r\n"} << 3 << inOrder << false << QStringList{}
                              << QStringList{} << 0 << 0 << none;
    QTest::newRow("exposure 1e20") << QByteArrayList{"EXPOSURE 1e20\r\n"} << 3 << inOrder << false << QStringList{}
                                   << QStringList{} << 0 << 0 << none;
    QTest::newRow("camera index too large") << QByteArrayList{"GAIN 99999999999 5\r\n"} << 3 << inOrder << false
                                            << QStringList{} << QStringList{} << 0 << 0 << none;
    QTest::newRow("slot without camera") << QByteArrayList{"GAIN 3 5\r\n"} << 3 << inOrder << false
                                         << QStringList{} << QStringList{"COMMAND:GAIN 3 5"} << 0 << 0 << none;
    QTest::newRow("save every camera") << QByteArrayList{"SAVE\r\n"} << 3 << QVector<int>{1, 2, 0} << false
                                       << onEvery("CameraSaveParameter %1 0", {1, 2, 0})
                                       << QStringList{"COMMAND:SAVE"} << 0 << 0 << none;
    QTest::newRow("save 2") << QByteArrayList{"SAVE 2\r\n"} << 3 << QVector<int>{1, 2, 0} << false
                            << QStringList{"CameraSaveParameter 0 0"} << QStringList{"COMMAND:SAVE 2"} << 0 << 0
                            << none;
    QTest::newRow("save slot without camera") << QByteArrayList{"SAVE 4\r\n"} << 3 << inOrder << false
                                              << QStringList{} << QStringList{"COMMAND:SAVE 4"} << 0 << 0 << none;
    QTest::newRow("demo mode makes no call")
        << QByteArrayList{"GAIN 7\r\n", "SAVE\r\n", "TRIGGER\r\n"} << 2 << inOrder << true << QStringList{}
        << QStringList{"COMMAND:GAIN 7", "COMMAND:SAVE", "COMMAND:TRIGGER"} << 0 << 1 << none;
    QTest::newRow("split over two writes") << QByteArrayList{"EXPO", "SURE 100\r\n"} << 3 << inOrder << false
                                           << onEvery("CameraSetExposure %1 100", inOrder)
                                           << QStringList{"COMMAND:EXPOSURE 100"} << 1 << 0 << none;
    QTest::newRow("two commands in one write")
        << QByteArrayList{"GAIN 10\r\nGAIN 20\r\n"} << 3 << inOrder << false
        << onEvery("CameraSetGain %1 10", inOrder) + onEvery("CameraSetGain %1 20", inOrder)
        << QStringList{"COMMAND:GAIN 10", "COMMAND:GAIN 20"} << 2 << 0 << none;
    QTest::newRow("unknown word is told")
        << QByteArrayList{"GAIN 0 5\r\n", "HELLO 1 2\r\n"} << 3 << inOrder << false << QStringList{"CameraSetGain 0 5"}
        << QStringList{"COMMAND:GAIN 0 5", "Unknown serial command: HELLO 1 2"} << 1 << 0 << none;
}

void TestSerialLine::commands()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(int, cameras);
    QFETCH(QVector<int>, devices);
    QFETCH(bool, demo);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, statuses);
    QFETCH(int, refreshes);
    QFETCH(int, saves);
    QFETCH(QVector<int>, delaysSet);

    useLoggedCameras(demo ? 0 : cameras);
    host->cameras = cameras;
    host->devices = devices;
    host->demo = demo;

    for (const QByteArray& bytes : writes) {
        write(bytes);
        QTest::qWait(10);
    }
    settle();

    QCOMPARE(changingCalls(), calls);
    QCOMPARE(host->statuses, statuses);
    QCOMPARE(host->refreshes, refreshes);
    QCOMPARE(host->saveTimes.size(), saves);
    QCOMPARE(host->delaysSet, delaysSet);
    QCOMPARE(host->badSlotReads, 0);
    QVERIFY(host->statusKept >= 1);
}

void TestSerialLine::delayedTriggerWaitsForDelay()
{
    write("SETDELAY 1500\r\n");
    settle();
    QCOMPARE(host->delay, 1500);

    const qint64 sent = host->clock.elapsed();
    write("TRIGGER\r\n");
    QTRY_COMPARE(host->statuses.size(), 2);
    QCOMPARE(host->statuses.last(), QStringLiteral("COMMAND:TRIGGER"));
    QTest::qWait(1000);
    QVERIFY(host->saveTimes.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(host->saveTimes.size(), 1, 3000);
    QVERIFY2(host->saveTimes.first() - sent >= 1450, qPrintable(QString::number(host->saveTimes.first() - sent)));
    QTest::qWait(300);
    QCOMPARE(host->saveTimes.size(), 1);
}

void TestSerialLine::pendingTriggersFireIndependently()
{
    host->delay = 1000;
    write("TRIGGER\r\n");
    QTest::qWait(100);
    write("TRIGGER\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(host->saveTimes.size(), 2, 3000);
    const qint64 apart = host->saveTimes.at(1) - host->saveTimes.at(0);
    QVERIFY2(apart >= 50 && apart <= 500, qPrintable(QString::number(apart)));
}

namespace {

struct Framing
{
    speed_t speed;
    bool twoStopBits;
};

// What the terminal itself holds, read through a descriptor of the test's
// own rather than asked of the port (the descriptor may reuse a number of a
// port closed before: only what the terminal keeps itself is read).
Framing framingOf(const QString& path)
{
    Framing framing{};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return framing;
    termios attributes{};
    if (tcgetattr(fd, &attributes) == 0) {
        framing.speed = cfgetispeed(&attributes) == cfgetospeed(&attributes) ? cfgetospeed(&attributes) : B0;
        framing.twoStopBits = attributes.c_cflag & CSTOPB;
    }
    ::close(fd);
    return framing;
}

} // namespace

void TestSerialLine::lineSettingsReachThePort_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("parity");
    QTest::addColumn<bool>("odd");
    QTest::addColumn<bool>("twoStopBits");

    QTest::newRow("no keys: 9600 8N1") << QVariantMap{} << int(B9600) << int(CS8) << false << false << false;
    QTest::newRow("scanner at 115200 8N1") << QVariantMap{{"File/BaudRate", 115200}} << int(B115200) << int(CS8)
                                           << false << false << false;
    QTest::newRow("PLC at 7E1") << QVariantMap{{"File/DataBits", 7}, {"File/Parity", "even"}} << int(B9600) << int(CS7)
                                << true << false << false;
    QTest::newRow("5O2 at 4800") << QVariantMap{{"File/BaudRate", 4800}, {"File/DataBits", 5}, {"File/Parity", "odd"},
                                                {"File/StopBits", 2}}
                                 << int(B4800) << int(CS5) << true << true << true;
    QTest::newRow("19200 6O1, parity in capitals")
        << QVariantMap{{"File/BaudRate", 19200}, {"File/DataBits", 6}, {"File/Parity", "ODD"}} << int(B19200)
        << int(CS6) << true << true << false;
    QTest::newRow("hand-edited nonsense reads 9600 8N1")
        << QVariantMap{{"File/BaudRate", "fast"}, {"File/DataBits", 9}, {"File/Parity", "mark"}, {"File/StopBits", 3}}
        << int(B9600) << int(CS8) << false << false << false;
    QTest::newRow("negative rate") << QVariantMap{{"File/BaudRate", -115200}} << int(B9600) << int(CS8) << false
                                   << false << false;
}

void TestSerialLine::lineSettingsReachThePort()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, speed);
    QFETCH(int, size);
    QFETCH(bool, parity);
    QFETCH(bool, odd);
    QFETCH(bool, twoStopBits);

    QSettings store(linkFolder.filePath(QStringLiteral("setting.ini")), QSettings::IniFormat);
    store.clear();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        store.setValue(it.key(), it.value());

    // Framed otherwise first, as a change of settings finds the port, so
    // that nothing passes by staying as it was.
    SerialLineSettings before;
    before.baudRate = 2400;
    before.dataBits = 7;
    before.parity = SerialLineSettings::Parity::Odd;
    before.stopBits = 2;
    if (before == SerialLineSettings::read(SettingAccess(store)))
        before.baudRate = 1200;
    openListening(before);
    openListening(SerialLineSettings::read(SettingAccess(store)));

    const Framing framing = framingOf(linkFolder.filePath(QStringLiteral("vistrel")));
    QCOMPARE(int(framing.speed), speed);
    QCOMPARE(framing.twoStopBits, twoStopBits);
    tcflag_t set = 0;
    {
        const QMutexLocker lock(&askedMutex);
        QVERIFY(asked.contains(int(listening->handle())));
        set = asked.value(int(listening->handle()));
    }
    QCOMPARE(int(set & CSIZE), size);
    QCOMPARE(bool(set & PARENB), parity);
    if (parity)
        QCOMPARE(bool(set & PARODD), odd);

    // Commands still arrive on the line as framed.
    write("TRIGGER\r\n");
    settle();
    QCOMPARE(host->statuses, QStringList{"COMMAND:TRIGGER"});
}

QTEST_GUILESS_MAIN(TestSerialLine)
#include "test_serial_line.moc"
