// vistrel-calibrate: run as a program on the simulated cameras it must write
// what Find Corners and Execute write in the window, and refuse, writing
// nothing, when a camera shows no board.
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "SimulatedFrames.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace windowtest;

Q_DECLARE_METATYPE(korvid2test::SimulatedLayout)

namespace {

struct Finished
{
    int exitCode = -1;
    QString out;
    QString err;
};

Finished runTool(const QString& folder, const QStringList& arguments, const QMap<QString, QString>& environment)
{
    QProcess tool;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"KORVID2_SIMULATED", "KORVID2_SIMULATED_LAYOUT"})
        variables.remove(QString::fromLatin1(name));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        variables.insert(it.key(), it.value());
    tool.setProcessEnvironment(variables);
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(VISTREL_CALIBRATE), QStringList{"--workdir", folder} + arguments);
    Finished finished;
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return finished;
    finished.exitCode = tool.exitCode();
    finished.out = QString::fromUtf8(tool.readAllStandardOutput());
    finished.err = QString::fromUtf8(tool.readAllStandardError());
    return finished;
}

void writeSettingsIn(const QString& folder, const QMap<QString, QVariant>& values)
{
    QSettings store(QDir(folder).filePath("setting.ini"), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
}

QVariant settingIn(const QString& folder, const QString& key)
{
    return QSettings(QDir(folder).filePath("setting.ini"), QSettings::IniFormat).value(key);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A frame of simulated camera 0, saved as a demo picture.
bool saveSimulatedPicture(const QString& path)
{
    const QImage image = simframes::freshFrames(1, korvid2test::SimulatedLayout::Row)[0];
    return !image.isNull() && image.save(path, "JPG", 95);
}

bool saveFlatPicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    return image.save(path, "JPG", 95);
}

} // namespace

class HeadlessCalibrationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesWhatTheWindowWrites_data();
    void writesWhatTheWindowWrites();
    void cameraWithoutBoardCalibratesNothing_data();
    void cameraWithoutBoardCalibratesNothing();
    void wrongUseIsRefused_data();
    void wrongUseIsRefused();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void HeadlessCalibrationTest::init()
{
    QVERIFY(startCase(dir, prompts));
}

void HeadlessCalibrationTest::cleanup() { Prompt::clearAnswerer(); }

void HeadlessCalibrationTest::writesWhatTheWindowWrites_data()
{
    QTest::addColumn<korvid2test::SimulatedLayout>("layout");
    QTest::newRow("row") << korvid2test::SimulatedLayout::Row;
    QTest::newRow("2 x 2") << korvid2test::SimulatedLayout::Grid;
}

void HeadlessCalibrationTest::writesWhatTheWindowWrites()
{
    QFETCH(korvid2test::SimulatedLayout, layout);
    const bool grid = layout == korvid2test::SimulatedLayout::Grid;
    const QString headless = dir->filePath("headless");
    const QString windowed = dir->filePath("windowed");
    QVERIFY(QDir().mkpath(headless) && QDir().mkpath(windowed));
    const QMap<QString, QVariant> keys{{"Camera/Mode", grid ? 0 : 1}, {"File/Lang", 1}};
    writeSettingsIn(headless, keys);
    writeSettingsIn(windowed, keys);

    QMap<QString, QString> environment{{"KORVID2_SIMULATED", "4"}};
    if (grid)
        environment["KORVID2_SIMULATED_LAYOUT"] = "grid";
    const Finished finished = runTool(headless, {}, environment);
    QCOMPARE(finished.exitCode, 0);
    QVERIFY2(finished.err.isEmpty(), qPrintable(finished.err));
    const QRegularExpression seamLine(QString::fromUtf8("^Seams: (\\d–\\d [0-9.]+ px(, )?)+$"),
                                      QRegularExpression::MultilineOption);
    const QRegularExpressionMatch seams = seamLine.match(finished.out);
    QVERIFY2(seams.hasMatch(), qPrintable(finished.out));
    const QRegularExpression figure(QStringLiteral("([0-9.]+) px"));
    for (auto it = figure.globalMatch(seams.captured(0)); it.hasNext();)
        QVERIFY2(it.next().captured(1).toDouble() <= 1.0, qPrintable(seams.captured(0)));

    QVERIFY(QDir::setCurrent(windowed));
    korvid2test::useSimulatedCameras(4, layout);
    {
        auto window = std::make_unique<MainWindow>();
        QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 4, 10000);
        answerPrompts(prompts, [](QDialog& dialog) { dialog.findChild<QPushButton*>("btnOK")->click(); });
        action(*window, "actionFind_Corners")->trigger();
        action(*window, "actionExecute")->trigger();
        QVERIFY(window->isCalibrationEnabled());
        QCOMPARE(statusText(*window), seams.captured(0));
    }

    for (int slot = 0; slot < 4; ++slot) {
        const QString name = QString("Cal%1.xml").arg(slot);
        const QByteArray written = contentOf(QDir(headless).filePath(name));
        QVERIFY2(!written.isEmpty(), qPrintable(name));
        QCOMPARE(written, contentOf(QDir(windowed).filePath(name)));
    }
    QStringList compared{"File/XCount", "File/YCount", "File/Trans"};
    for (int slot = 0; slot < 4; ++slot)
        compared << QString("Pos/X%1").arg(slot) << QString("Pos/Y%1").arg(slot);
    for (const QString& key : compared) {
        QVERIFY2(settingIn(windowed, key).isValid(), qPrintable(key));
        QCOMPARE(settingIn(headless, key).toString(), settingIn(windowed, key).toString());
    }
}

void HeadlessCalibrationTest::cameraWithoutBoardCalibratesNothing_data()
{
    QTest::addColumn<bool>("firstShowsBoard");
    QTest::addColumn<QString>("named");
    QTest::newRow("one camera, a flat picture") << false << "No chessboard found on camera 0.";
    QTest::newRow("two cameras, the second flat") << true << "No chessboard found on camera 1.";
}

// The pictures come from the demo images, as the program shows them when it
// is to use no attached camera.
void HeadlessCalibrationTest::cameraWithoutBoardCalibratesNothing()
{
    QFETCH(bool, firstShowsBoard);
    QFETCH(QString, named);
    const QString folder = dir->path();
    const int cameras = firstShowsBoard ? 2 : 1;
    writeSettingsIn(folder, {{"Camera/CamNum", 0}, {"Camera/Demo", cameras}});
    if (firstShowsBoard)
        QVERIFY(saveSimulatedPicture(QDir(folder).filePath("0.jpg")));
    QVERIFY(saveFlatPicture(QDir(folder).filePath(QString("%1.jpg").arg(cameras - 1)), QSize(2560, 1440)));

    const Finished finished = runTool(folder, {}, {{"KORVID2_SIMULATED", "1"}});
    QCOMPARE(finished.exitCode, 1);
    QVERIFY2(finished.err.contains(named), qPrintable(finished.err));
    QVERIFY(!QFile::exists(QDir(folder).filePath("Cal0.xml")));
    QVERIFY(!settingIn(folder, "File/XCount").isValid());
    QVERIFY(!settingIn(folder, "File/Trans").isValid());
}

void HeadlessCalibrationTest::wrongUseIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("board of one corner") << QStringList{"--board", "1x9"};
    QTest::newRow("board not counts") << QStringList{"--board", "big"};
    QTest::newRow("five simulated cameras") << QStringList{"--simulated", "5"};
    QTest::newRow("stray argument") << QStringList{"Cal0.xml"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
}

void HeadlessCalibrationTest::wrongUseIsRefused()
{
    QFETCH(QStringList, arguments);
    const Finished finished = runTool(dir->path(), arguments, {{"KORVID2_SIMULATED", "4"}});
    QCOMPARE(finished.exitCode, 2);
    QVERIFY(!finished.err.isEmpty());
    QVERIFY(!QFile::exists(dir->filePath("Cal0.xml")));
}

QTEST_MAIN(HeadlessCalibrationTest)
#include "test_headless_calibration.moc"
