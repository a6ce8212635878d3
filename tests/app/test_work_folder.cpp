// The per-user working folder: where it is, its seeding on first use with the
// sample files (never replacing what is there), and which folders can be worked in.
#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class WorkFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void perUserFolderFollowsXdgDataHome();
    void firstUseMakesFolderWithSamples();
    void existingFilesAreNeverReplaced_data();
    void existingFilesAreNeverReplaced();
    void secondUseKeepsTheUsersChanges();
    void readOnlySampleBecomesUsersOwnFile();
    void missingSampleIsReportedAndOthersCopied();
    void folderThatCannotBeMadeIsReported();
    void usableFolders_data();
    void usableFolders();
    void enterMakesFolderCurrent();
    void choosesTheFolderToWorkIn_data();
    void choosesTheFolderToWorkIn();
    void readOnlyFolderIsWorkedInWithAWarning();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QStringList samples;
    QString path(const QString& name) const { return dir->filePath(name); }
};

void WorkFolderTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir().mkpath(path("share/samples")));
    samples = QStringList{path("share/samples/setting.ini"), path("share/samples/mark0.txt")};
    QVERIFY(writeFile(samples[0], "[Pos]\nX0=0\n"));
    QVERIFY(writeFile(samples[1], "Coordinates #0000ff 1 1 | 300 250\n"));
}

void WorkFolderTest::perUserFolderFollowsXdgDataHome()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
    const QString folder = WorkFolder::perUserPath();
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(folder, path("data/vistrel"));
}

void WorkFolderTest::firstUseMakesFolderWithSamples()
{
    const QString folder = path("home/.local/share/vistrel");
    QCOMPARE(WorkFolder::seed(folder, samples), QStringList());
    QCOMPARE(readFile(folder + "/setting.ini"), readFile(samples[0]));
    QCOMPARE(readFile(folder + "/mark0.txt"), readFile(samples[1]));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

void WorkFolderTest::existingFilesAreNeverReplaced_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("added");
    QTest::newRow("settings there") << "setting.ini" << "mark0.txt";
    QTest::newRow("marks there") << "mark0.txt" << "setting.ini";
}

void WorkFolderTest::existingFilesAreNeverReplaced()
{
    QFETCH(QString, existing);
    QFETCH(QString, added);
    const QString folder = path("work");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/" + existing, "the user's own\n"));

    QCOMPARE(WorkFolder::seed(folder, samples), QStringList());
    QCOMPARE(readFile(folder + "/" + existing), QByteArray("the user's own\n"));
    QCOMPARE(readFile(folder + "/" + added), readFile(path("share/samples/" + added)));
}

void WorkFolderTest::secondUseKeepsTheUsersChanges()
{
    const QString folder = path("work");
    QCOMPARE(WorkFolder::seed(folder, samples), QStringList());
    QVERIFY(writeFile(folder + "/setting.ini", "[Camera]\nMode=0\n"));
    QVERIFY(QFile::remove(folder + "/mark0.txt") && QFile::link("/nowhere/marks", folder + "/mark0.txt"));

    QCOMPARE(WorkFolder::seed(folder, samples), QStringList());
    QCOMPARE(readFile(folder + "/setting.ini"), QByteArray("[Camera]\nMode=0\n"));
    QCOMPARE(QFileInfo(folder + "/mark0.txt").symLinkTarget(), QString("/nowhere/marks"));
}

void WorkFolderTest::readOnlySampleBecomesUsersOwnFile()
{
    QVERIFY(QFile::setPermissions(samples[0], QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString folder = path("work");
    QCOMPARE(WorkFolder::seed(folder, samples), QStringList());
    QVERIFY(QFile::permissions(folder + "/setting.ini") & QFile::WriteOwner);
}

void WorkFolderTest::missingSampleIsReportedAndOthersCopied()
{
    const QString folder = path("work");
    const QStringList problems = WorkFolder::seed(folder, {path("share/samples/gone.ini"), samples[1]});
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains("gone.ini"), qPrintable(problems[0]));
    QVERIFY(!QFileInfo::exists(folder + "/gone.ini"));
    QCOMPARE(readFile(folder + "/mark0.txt"), readFile(samples[1]));
}

void WorkFolderTest::folderThatCannotBeMadeIsReported()
{
    QVERIFY(writeFile(path("plain"), "a file, not a folder\n"));
    const QStringList problems = WorkFolder::seed(path("plain/vistrel"), samples);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(path("plain/vistrel")), qPrintable(problems[0]));
}

void WorkFolderTest::usableFolders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("folder") << "share" << true;
    QTest::newRow("missing") << "nowhere" << false;
    QTest::newRow("file") << "share/samples/setting.ini" << false;
}

void WorkFolderTest::usableFolders()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    const QString reason = WorkFolder::unusableReason(path(name));
    QCOMPARE(reason.isEmpty(), usable);
    if (!usable)
        QVERIFY2(reason.contains(path(name)), qPrintable(reason));
}

void WorkFolderTest::enterMakesFolderCurrent()
{
    const QString before = QDir::currentPath();
    QCOMPARE(WorkFolder::enter(path("share")), QString());
    const QString entered = QDir::currentPath();
    QVERIFY(!WorkFolder::enter(path("nowhere")).isEmpty());
    const QString after = QDir::currentPath();
    QDir::setCurrent(before);
    QCOMPARE(QFileInfo(entered).canonicalFilePath(), QFileInfo(path("share")).canonicalFilePath());
    QCOMPARE(after, entered);
}

void WorkFolderTest::choosesTheFolderToWorkIn_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("settingsEntry"); // what the start folder holds as "setting.ini"
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("logged");
    QTest::newRow("named, start folder a station's") << "named" << "file" << "named" << "named by --workdir";
    QTest::newRow("station folder") << "" << "file" << "start" << "which holds setting.ini";
    QTest::newRow("no settings there") << "" << "" << "per-user" << "holds no setting.ini";
    QTest::newRow("setting.ini a folder") << "" << "folder" << "per-user" << "holds no setting.ini";
}

void WorkFolderTest::choosesTheFolderToWorkIn()
{
    QFETCH(QString, named);
    QFETCH(QString, settingsEntry);
    QFETCH(QString, chosen);
    QFETCH(QString, logged);
    const QString start = path("start");
    QVERIFY(QDir().mkpath(start));
    if (settingsEntry == "file")
        QVERIFY(writeFile(start + "/setting.ini", "[Camera]\nMode=0\n"));
    else if (settingsEntry == "folder")
        QVERIFY(QDir().mkpath(start + "/setting.ini"));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
    const WorkFolder::Choice choice = WorkFolder::choose(named.isEmpty() ? QString() : path(named), start);
    qputenv("XDG_DATA_HOME", saved);

    const QString expected = chosen == "named" ? path("named") : chosen == "start" ? start : path("data/vistrel");
    QCOMPARE(choice.folder, expected);
    QCOMPARE(choice.why == WorkFolder::Choice::Why::PerUser, chosen == "per-user");
    QVERIFY2(choice.logLine().contains(expected) && choice.logLine().contains(logged), qPrintable(choice.logLine()));
}

// Worked in, not refused: the window says what will not be kept.
void WorkFolderTest::readOnlyFolderIsWorkedInWithAWarning()
{
    const QString folder = path("share");
    QCOMPARE(WorkFolder::readOnlyWarning(folder), QString());
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool writableAnyway = QFileInfo(folder).isWritable(); // the superuser writes everywhere
    const QString warning = WorkFolder::readOnlyWarning(folder);
    const QString unusable = WorkFolder::unusableReason(folder);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(unusable, QString());
    if (writableAnyway)
        QSKIP("this user can write into a folder without write permission");
    QVERIFY2(warning.contains(folder) && warning.contains("cannot be written"), qPrintable(warning));
}

QTEST_GUILESS_MAIN(WorkFolderTest)
#include "test_work_folder.moc"
