// The program started where no window can be shown: one line that says
// why and exit status 1, instead of Qt's abort.
#include "DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class DisplayCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void programWithoutDisplay_data();
    void programWithoutDisplay();
    void otherPlatformsAreQtsToAnswer_data();
    void otherPlatformsAreQtsToAnswer();
};

void DisplayCheckTest::programWithoutDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("says");
    QTest::newRow("no DISPLAY") << QString() << "en" << "DISPLAY is not set";
    QTest::newRow("a display nobody serves") << ":2973" << "en" << "the display :2973 does not answer";
    QTest::newRow("in Chinese") << QString() << "zh" << "未设置 DISPLAY";
}

void DisplayCheckTest::programWithoutDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, language);
    QFETCH(QString, says);
    QTemporaryDir station;
    QVERIFY(QDir(station.path()).mkpath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_QM_FILE), station.filePath("lang/orvalo_zh_CN.qm")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VISTREL_PROGRAM), {"--workdir", station.path(), "--lang", language});
    QVERIFY(program.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(out.endsWith('\n') && out.count('\n') == 1, qPrintable(out));
    QVERIFY2(out.contains(says) && out.contains("xvfb-run -a vistrel"), qPrintable(out));
    // Nothing was made in the folder it would have worked in.
    QCOMPARE(QDir(station.path()).entryList(QDir::Files), QStringList());
}

void DisplayCheckTest::otherPlatformsAreQtsToAnswer_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("checked");
    QTest::newRow("offscreen") << "offscreen" << QStringList{"vistrel"} << false;
    QTest::newRow("wayland") << "wayland" << QStringList{"vistrel"} << false;
    QTest::newRow("-platform argument") << QString() << QStringList{"vistrel", "-platform", "offscreen"} << false;
    QTest::newRow("xcb asked for") << "xcb" << QStringList{"vistrel"} << true;
    QTest::newRow("none asked for") << QString() << QStringList{"vistrel"} << true;
}

void DisplayCheckTest::otherPlatformsAreQtsToAnswer()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, checked);
    const QByteArray platformBefore = qgetenv("QT_QPA_PLATFORM");
    const QByteArray displayBefore = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    if (platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    const bool refused = !DisplayCheck::problem(arguments).isEmpty();
    qputenv("QT_QPA_PLATFORM", platformBefore);
    if (!displayBefore.isEmpty())
        qputenv("DISPLAY", displayBefore);
    QCOMPARE(refused, checked);
}

QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "test_display_check.moc"
