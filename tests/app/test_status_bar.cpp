// The status bar's read-outs through the main window: the serial port and
// whether it is open (a port or framing chosen in the settings applies at
// once), the zoom, and the button that opens the snapshot folder.
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2_test.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace windowtest;

namespace {

const QSize frame(40, 30);

// A pair of linked pseudo-terminals: the program's end and the sender's.
class SerialLine
{
public:
    SerialLine(const QString& folder, const QString& name)
        : programEnd(QDir(folder).filePath(name)), senderEnd(programEnd + "-sender")
    {
        socat.start("socat", {QString("pty,raw,echo=0,link=%1").arg(programEnd),
                              QString("pty,raw,echo=0,link=%1").arg(senderEnd)});
    }
    ~SerialLine()
    {
        socat.terminate();
        socat.waitForFinished();
    }
    bool ready() const { return QFileInfo::exists(programEnd) && QFileInfo::exists(senderEnd); }
    void send(const QByteArray& bytes)
    {
        QSerialPort port(senderEnd);
        if (port.open(QIODevice::WriteOnly)) {
            port.write(bytes);
            port.waitForBytesWritten(1000);
        }
    }

    const QString programEnd;
    const QString senderEnd;

private:
    QProcess socat;
};

// Catches what would be handed to the desktop's file manager.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

QString serialText(MainWindow& window) { return window.findChild<QLabel*>("lblSerialPort")->text(); }

// Chooses a port in the settings dialog's list as the operator does, the
// name added to the list first where the system does not offer it.
void choosePort(MainWindow& window, const QString& name)
{
    auto* ports = window.findChild<QComboBox*>("cbCom");
    if (ports->findText(name) < 0)
        ports->addItem(name);
    ports->setCurrentIndex(ports->findText(name));
}

} // namespace

class StatusBarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void serialPortShownAndChangedAtOnce();
    void serialPortThatCannotOpen();
    void serialFramingChangeReopensThePort();
    void snapshotFolderOpensInTheFileManager_data();
    void snapshotFolderOpensInTheFileManager();
    void zoomShownAsPercent();

private:
    std::unique_ptr<MainWindow> start(const QMap<QString, QVariant>& extra = {});

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void StatusBarTest::init()
{
    QVERIFY(startCase(dir, prompts));
    korvid2test::useSimulatedCameras(0);
}

void StatusBarTest::cleanup()
{
    QDesktopServices::unsetUrlHandler("file");
    Prompt::clearAnswerer();
}

std::unique_ptr<MainWindow> StatusBarTest::start(const QMap<QString, QVariant>& extra)
{
    const QMap<QString, QVariant> values{{"Camera/Demo", 1}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                                   {"File/Lang", 1}};
    writeSettings(values, extra);
    auto window = std::make_unique<MainWindow>();
    window->resize(1000, 700);
    return window;
}

void StatusBarTest::serialPortShownAndChangedAtOnce()
{
    SerialLine first(dir->path(), "first");
    SerialLine second(dir->path(), "second");
    QTRY_VERIFY_WITH_TIMEOUT(first.ready() && second.ready(), 5000);
    auto window = start({{"File/Port", first.programEnd}});
    QCOMPARE(serialText(*window), QString("Serial port %1: open").arg(first.programEnd));
    first.send("SETDELAY 1100\n");
    QTRY_COMPARE(storedSetting("File/Delay").toInt(), 1100);

    choosePort(*window, second.programEnd);
    QCOMPARE(serialText(*window), QString("Serial port %1: open").arg(second.programEnd));
    QVERIFY2(!prompts.join(' ').contains("restart", Qt::CaseInsensitive), qPrintable(prompts.join(' ')));
    second.send("SETDELAY 1200\n");
    QTRY_COMPARE(storedSetting("File/Delay").toInt(), 1200);
    // The port before is no longer listened to.
    first.send("SETDELAY 1300\n");
    QTest::qWait(300);
    QCOMPARE(storedSetting("File/Delay").toInt(), 1200);

    choosePort(*window, QString());
    QCOMPARE(serialText(*window), QString("Serial port: none"));
    second.send("SETDELAY 1400\n");
    QTest::qWait(300);
    QCOMPARE(storedSetting("File/Delay").toInt(), 1200);
}

void StatusBarTest::serialPortThatCannotOpen()
{
    const QString missing = dir->filePath("no-such-port");
    auto window = start();
    QCOMPARE(serialText(*window), QString("Serial port: none"));
    choosePort(*window, missing);
    QCOMPARE(serialText(*window), QString("Serial port %1: closed").arg(missing));
    QCOMPARE(statusText(*window), QString("Serial port %1 open failed.").arg(missing));
}

namespace {

// The speed the terminal holds, read through a descriptor of the test's own.
speed_t speedOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios attributes{};
    const bool read = fd >= 0 && tcgetattr(fd, &attributes) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? cfgetospeed(&attributes) : B0;
}

} // namespace

void StatusBarTest::serialFramingChangeReopensThePort()
{
    SerialLine line(dir->path(), "scanner");
    QTRY_VERIFY_WITH_TIMEOUT(line.ready(), 5000);
    auto window = start({{"File/Port", line.programEnd}, {"File/BaudRate", 19200}});
    QCOMPARE(serialText(*window), QString("Serial port %1: open").arg(line.programEnd));
    QCOMPARE(speedOf(line.programEnd), speed_t(B19200));

    auto* rates = window->findChild<QComboBox*>("cbBaudRate");
    const int fast = rates->findText("115200");
    QVERIFY(fast >= 0);
    rates->setCurrentIndex(fast);
    emit rates->activated(fast);
    QCOMPARE(storedSetting("File/BaudRate").toInt(), 115200);
    QCOMPARE(speedOf(line.programEnd), speed_t(B115200));
    // Still listening, on the port opened anew.
    QCOMPARE(serialText(*window), QString("Serial port %1: open").arg(line.programEnd));
    line.send("SETDELAY 1500\n");
    QTRY_COMPARE(storedSetting("File/Delay").toInt(), 1500);
}

void StatusBarTest::snapshotFolderOpensInTheFileManager_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("exists");
    QTest::newRow("the working folder") << "." << true;
    QTest::newRow("a folder below it") << "shots" << true;
    QTest::newRow("a missing folder") << "gone" << false;
}

void StatusBarTest::snapshotFolderOpensInTheFileManager()
{
    QFETCH(QString, stored);
    QFETCH(bool, exists);
    QDir().mkdir("shots");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    auto window = start({{"File/Path", stored}});
    auto* button = window->findChild<QToolButton*>("btnSnapshotFolder");
    QVERIFY(button);
    QCOMPARE(button->text(), QString("Snapshot folder"));
    button->click();
    const QString absolute = QDir(stored).absolutePath();
    if (exists) {
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(absolute)});
    } else {
        QVERIFY(catcher.opened.isEmpty());
        QCOMPARE(statusText(*window), QString("The snapshot folder %1 does not exist.").arg(absolute));
    }
}

void StatusBarTest::zoomShownAsPercent()
{
    auto window = start();
    auto* zoom = window->findChild<QLabel*>("lblZoom");
    action(*window, "actionReset")->trigger();
    QCOMPARE(zoom->text(), QString("Zoom 100%"));
    action(*window, "actionZoom_In")->trigger();
    QCOMPARE(zoom->text(), QString("Zoom 110%"));
    feedFrame(*window, 0, QSize(4000, 3000), 50);
    const double fitted = view(*window)->transform().m11();
    QCOMPARE(zoom->text(), QString("Zoom %1%").arg(qRound(fitted * 100)));
}

QTEST_MAIN(StatusBarTest)
#include "test_status_bar.moc"
