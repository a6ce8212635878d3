// Where a start finds its translations and samples: the working folder's
// lang/ first, then beside the installed program, then Qt's own folder.
#include "InstalledFiles.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool touch(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
}

} // namespace

// A package unpacked under a scratch root: root/usr/bin/vistrel and
// root/usr/share/vistrel, beside a working folder of the user's.
class InstalledFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void translationLookupOrder_data();
    void translationLookupOrder();
    void qtsOwnFolderComesLast();
    void samplesComeFromBesideTheProgram();
    void installedPrefixIsListedOnce();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString programDir;
    QString workDir;
};

void InstalledFilesTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    programDir = dir->filePath("root/usr/bin");
    workDir = dir->filePath("work");
    QVERIFY(QDir().mkpath(programDir));
    QVERIFY(QDir().mkpath(workDir));
}

void InstalledFilesTest::translationLookupOrder_data()
{
    QTest::addColumn<bool>("inWorkFolder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("found");  // relative to the scratch folder; empty: none
    QTest::newRow("both") << true << true << "work/lang/vistrel_test_zh.qm";
    QTest::newRow("working folder only") << true << false << "work/lang/vistrel_test_zh.qm";
    QTest::newRow("installed only") << false << true << "root/usr/share/vistrel/translations/vistrel_test_zh.qm";
    QTest::newRow("neither") << false << false << "";
}

void InstalledFilesTest::translationLookupOrder()
{
    QFETCH(bool, inWorkFolder);
    QFETCH(bool, installed);
    QFETCH(QString, found);
    if (inWorkFolder)
        QVERIFY(touch(workDir + "/lang/vistrel_test_zh.qm"));
    if (installed)
        QVERIFY(touch(dir->filePath("root/usr/share/vistrel/translations/vistrel_test_zh.qm")));
    // A folder of that name is no translation.
    QVERIFY(QDir().mkpath(workDir + "/lang/vistrel_test_zh.qm.d"));

    const InstalledFiles files(programDir);
    QCOMPARE(files.findTranslation("vistrel_test_zh", workDir), found.isEmpty() ? QString() : dir->filePath(found));
    QCOMPARE(files.translationFolders(workDir).first(), workDir + "/lang");
}

void InstalledFilesTest::qtsOwnFolderComesLast()
{
    const InstalledFiles files(programDir);
    const QString qtFolder = QDir::cleanPath(QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    QCOMPARE(files.translationFolders(workDir).last(), qtFolder);
    if (!QFileInfo::exists(qtFolder + "/qtbase_zh_CN.qm"))
        QSKIP("Qt's Chinese translation is not installed");
    QCOMPARE(files.findTranslation("qtbase_zh_CN", workDir), qtFolder + "/qtbase_zh_CN.qm");
    QVERIFY(touch(workDir + "/lang/qtbase_zh_CN.qm"));
    QCOMPARE(files.findTranslation("qtbase_zh_CN", workDir), workDir + "/lang/qtbase_zh_CN.qm");
}

void InstalledFilesTest::samplesComeFromBesideTheProgram()
{
    const InstalledFiles files(programDir);
    QCOMPARE(files.samples(), QStringList());
    const QString samples = dir->filePath("root/usr/share/vistrel/samples");
    QVERIFY(touch(samples + "/mark0.txt"));
    QCOMPARE(files.samples(), QStringList{samples + "/mark0.txt"});
    QVERIFY(touch(samples + "/setting.ini"));
    QCOMPARE(files.samples(), (QStringList{samples + "/setting.ini", samples + "/mark0.txt"}));
}

void InstalledFilesTest::installedPrefixIsListedOnce()
{
    const InstalledFiles installed{QStringLiteral(VISTREL_INSTALL_BINDIR)};
    QCOMPARE(installed.dataFolders(), QStringList{QStringLiteral(VISTREL_INSTALL_DATADIR "/vistrel")});
    const InstalledFiles unpacked(programDir);
    QCOMPARE(unpacked.dataFolders(),
             (QStringList{dir->filePath("root/usr/share/vistrel"), QStringLiteral(VISTREL_INSTALL_DATADIR "/vistrel")}));
}

QTEST_GUILESS_MAIN(InstalledFilesTest)
#include "test_installed_files.moc"
