// The program's command line: each option, their combinations, Qt's own
// options let through, and what is refused with which exit code.
#include "CommandLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

Q_DECLARE_METATYPE(StartOptions::Action)

namespace {

using Action = StartOptions::Action;

// 0: none given; otherwise the stored number of the language.
int languageNumber(const StartOptions& options) { return options.language ? int(*options.language) : 0; }

// The same texts again with the Chinese translation installed.
class ChineseTranslation
{
public:
    ChineseTranslation()
    {
        loaded = translator.load(QStringLiteral(VISTREL_QM_FILE)) && QCoreApplication::installTranslator(&translator);
    }
    ~ChineseTranslation() { QCoreApplication::removeTranslator(&translator); }
    bool loaded = false;

private:
    QTranslator translator;
};

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void parses_data();
    void parses();
    void helpListsEveryOptionButQtOnes();
    void helpAndRefusalsAreTranslated_data();
    void helpAndRefusalsAreTranslated();

private:
    QTemporaryDir dir;
    QString startFolder;
};

// Relative folders in the cases are read against a scratch folder of their own.
void CommandLineTest::initTestCase()
{
    QVERIFY(dir.isValid());
    startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(QDir().mkpath("station"));
    QFile file("notes.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void CommandLineTest::cleanupTestCase() { QDir::setCurrent(startFolder); }

void CommandLineTest::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("simulated");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("workDir");  // relative to the test's folder; empty: none
    QTest::addColumn<QString>("message");  // a part of the message

    const int en = int(Language::English);
    const int zh = int(Language::Chinese);
    QTest::newRow("nothing") << QStringList{} << Action::Run << 0 << 0 << "" << "";
    QTest::newRow("simulated") << QStringList{"--simulated", "4"} << Action::Run << 4 << 0 << "" << "";
    QTest::newRow("simulated with =") << QStringList{"--simulated=1"} << Action::Run << 1 << 0 << "" << "";
    QTest::newRow("simulated single dash") << QStringList{"-simulated", "2"} << Action::Run << 2 << 0 << "" << "";
    QTest::newRow("demo") << QStringList{"--demo"} << Action::Run << 0 << 0 << "" << "";
    QTest::newRow("english") << QStringList{"--lang", "en"} << Action::Run << 0 << en << "" << "";
    QTest::newRow("chinese") << QStringList{"--lang", "zh"} << Action::Run << 0 << zh << "" << "";
    QTest::newRow("language in capitals") << QStringList{"--lang=ZH"} << Action::Run << 0 << zh << "" << "";
    QTest::newRow("work folder") << QStringList{"--workdir", "station"} << Action::Run << 0 << 0 << "station"
                                 << "";
    QTest::newRow("work folder with =") << QStringList{"--workdir=station/"} << Action::Run << 0 << 0 << "station"
                                        << "";
    QTest::newRow("everything") << QStringList{"--simulated", "3", "--lang", "zh", "--workdir", "station"}
                                << Action::Run << 3 << zh << "station" << "";
    QTest::newRow("qt platform") << QStringList{"-platform", "offscreen", "--simulated", "2"} << Action::Run << 2
                                 << 0 << "" << "";
    QTest::newRow("qt style") << QStringList{"-style=fusion", "-reverse"} << Action::Run << 0 << 0 << "" << "";

    QTest::newRow("help") << QStringList{"--help"} << Action::ShowHelp << 0 << 0 << "" << "";
    QTest::newRow("short help") << QStringList{"-h"} << Action::ShowHelp << 0 << 0 << "" << "";
    QTest::newRow("help in chinese") << QStringList{"--lang", "zh", "--help"} << Action::ShowHelp << 0 << zh << ""
                                     << "";
    QTest::newRow("help in a work folder") << QStringList{"--help", "--workdir", "station"} << Action::ShowHelp << 0
                                           << 0 << "station" << "";
    QTest::newRow("version") << QStringList{"--version"} << Action::ShowVersion << 0 << 0 << ""
                             << "Vistrel " VISTREL_VERSION "\n";
    QTest::newRow("short version") << QStringList{"-v"} << Action::ShowVersion << 0 << 0 << "" << "Vistrel ";

    QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Refuse << 0 << 0 << "" << "bogus";
    QTest::newRow("unknown beside help") << QStringList{"--help", "--frobnicate"} << Action::Refuse << 0 << 0 << ""
                                         << "frobnicate";
    QTest::newRow("stray argument") << QStringList{"setting.ini"} << Action::Refuse << 0 << 0 << ""
                                    << "setting.ini";
    QTest::newRow("no cameras") << QStringList{"--simulated", "0"} << Action::Refuse << 0 << 0 << "" << "'0'";
    QTest::newRow("too many cameras") << QStringList{"--simulated", "5"} << Action::Refuse << 0 << 0 << "" << "'5'";
    QTest::newRow("negative cameras") << QStringList{"--simulated", "-1"} << Action::Refuse << 0 << 0 << ""
                                      << "'-1'";
    QTest::newRow("cameras in words") << QStringList{"--simulated", "four"} << Action::Refuse << 0 << 0 << ""
                                      << "'four'";
    QTest::newRow("cameras missing") << QStringList{"--simulated"} << Action::Refuse << 0 << 0 << "" << "simulated";
    QTest::newRow("demo with a count") << QStringList{"--demo=2"} << Action::Refuse << 0 << 0 << "" << "demo";
    QTest::newRow("other language") << QStringList{"--lang", "fr"} << Action::Refuse << 0 << 0 << "" << "'fr'";
    QTest::newRow("empty language") << QStringList{"--lang="} << Action::Refuse << 0 << 0 << "" << "''";
    QTest::newRow("missing folder") << QStringList{"--workdir", "nowhere"} << Action::Refuse << 0 << 0 << "nowhere"
                                    << "nowhere";
    QTest::newRow("file as folder") << QStringList{"--workdir", "notes.txt"} << Action::Refuse << 0 << 0
                                    << "notes.txt" << "notes.txt";
    QTest::newRow("empty folder name") << QStringList{"--workdir="} << Action::Refuse << 0 << 0 << "" << "workdir";
    QTest::newRow("bad count with good folder")
        << QStringList{"--workdir", "station", "--simulated", "9"} << Action::Refuse << 0 << 0 << "station" << "'9'";
}

void CommandLineTest::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(int, simulated);
    QFETCH(int, language);
    QFETCH(QString, workDir);
    QFETCH(QString, message);

    const StartOptions options = CommandLine::parse(QStringList{"vistrel"} + arguments);
    QCOMPARE(options.action, action);
    QCOMPARE(options.simulatedCameras, simulated);
    QCOMPARE(options.demoImages, action == Action::Run && arguments.contains("--demo"));
    QCOMPARE(languageNumber(options), language);
    QCOMPARE(options.workDir, workDir.isEmpty() ? QString() : QDir::current().absoluteFilePath(workDir));
    QVERIFY2(options.message.contains(message), qPrintable(options.message));
    QCOMPARE(CommandLine::exitCode(options), action == Action::Refuse ? CommandLine::refusedExitCode : 0);
    if (action == Action::Refuse)
        QVERIFY(options.message.endsWith('\n'));
}

void CommandLineTest::helpListsEveryOptionButQtOnes()
{
    const QString help = CommandLine::helpText();
    for (const char* option : {"-h, --help", "-v, --version", "--workdir <", "--simulated <", "--demo", "--lang <"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(!help.contains("platform"));
    QVERIFY(!help.contains("style"));
}

void CommandLineTest::helpAndRefusalsAreTranslated_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("help") << QStringList{"--help"};
    QTest::newRow("stray argument") << QStringList{"stray"};
    QTest::newRow("bad count") << QStringList{"--simulated", "7"};
    QTest::newRow("bad language") << QStringList{"--lang", "fr"};
    QTest::newRow("missing folder") << QStringList{"--workdir", "nowhere"};
    QTest::newRow("file as folder") << QStringList{"--workdir", "notes.txt"};
    QTest::newRow("empty folder name") << QStringList{"--workdir="};
}

// Every line of our own changes; what stays English is only what Qt
// translates itself (its usage line and headings) and the names typed.
void CommandLineTest::helpAndRefusalsAreTranslated()
{
    QFETCH(QStringList, arguments);
    const auto textOf = [&arguments] {
        const StartOptions options = CommandLine::parse(QStringList{"vistrel"} + arguments);
        return options.action == Action::ShowHelp ? CommandLine::helpText() : options.message;
    };
    const QString english = textOf();
    ChineseTranslation chinese;
    QVERIFY(chinese.loaded);
    const QString translated = textOf();

    const QRegularExpression word("[A-Za-z]{3,}");
    const QRegularExpression typed("--?[a-z]+|<[^>]*>|'[^']*'|“[^”]*”|/\\S*|\\bVistrel\\b|^Usage:.*$|^Options:$");
    QStringList untranslated;
    for (QString line : translated.split('\n')) {
        line.remove(typed);
        if (line.contains(word))
            untranslated << line;
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(" | ")));
    QVERIFY(translated != english);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
