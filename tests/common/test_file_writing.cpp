// Files written so that a failure names its real reason, and a failed
// replacement keeps the old file. A full disk is /dev/full and a file size
// limit, both of which cut a write short the way a filling disk does.
#include "FileWriting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files of this process end at `bytes` while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

} // namespace

class TestFileWriting : public QObject
{
    Q_OBJECT

private slots:
    void savesAndReplaces();
    void fullDiskSaysSo();
    void writeCutShortSaysWhyAndKeepsTheOldFile_data();
    void writeCutShortSaysWhyAndKeepsTheOldFile();
};

void TestFileWriting::savesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("file.bin");
    QCOMPARE(FileWriting::save(path, "first"), QString());
    QCOMPARE(FileWriting::save(path, "second"), QString());
    QCOMPARE(contentOf(path), QByteArray("second"));
    QVERIFY(!FileWriting::save(dir.filePath("missing/file.bin"), "x").isEmpty());
}

void TestFileWriting::fullDiskSaysSo()
{
    QFile full("/dev/full");
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full here");
    QCOMPARE(FileWriting::writeWhole(full, QByteArray(4096, 'x')), QString("No space left on device"));
}

void TestFileWriting::writeCutShortSaysWhyAndKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("smaller than Qt's write buffer") << 12000;
    QTest::newRow("larger than it") << 200000;
}

void TestFileWriting::writeCutShortSaysWhyAndKeepsTheOldFile()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("file.bin");
    QCOMPARE(FileWriting::save(path, "old"), QString());
    QString failed;
    {
        const FileSizeLimit limit(10000);
        QVERIFY(limit.active);
        failed = FileWriting::save(path, QByteArray(size, 'x'));
    }
    QCOMPARE(failed, QString("File too large"));
    QCOMPARE(contentOf(path), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestFileWriting)
#include "test_file_writing.moc"
