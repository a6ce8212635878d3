// Paging through a snapshot folder: only the pictures the program writes, in
// the order of their names (numbers as numbers), and nothing past either end.
#include "SnapshotFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class SnapshotFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void neighbours_data();
    void neighbours();

private:
    QTemporaryDir dir;
};

void SnapshotFolderTest::initTestCase()
{
    QVERIFY(dir.isValid());
    for (const char* name : {"shot10.jpg", "shot9.jpg", "shot009b.jpg", "a.png", "b.bmp", "notes.txt", "snapshots.csv"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
    QCOMPARE(SnapshotFolder::pictures(dir.path()),
             QStringList({dir.filePath("a.png"), dir.filePath("b.bmp"), dir.filePath("shot9.jpg"),
                          dir.filePath("shot009b.jpg"), dir.filePath("shot10.jpg")}));
}

void SnapshotFolderTest::neighbours_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("next") << "a.png" << 1 << "b.bmp";
    QTest::newRow("numbers as numbers") << "shot009b.jpg" << 1 << "shot10.jpg";
    QTest::newRow("previous") << "shot009b.jpg" << -1 << "shot9.jpg";
    QTest::newRow("before the first") << "a.png" << -1 << "";
    QTest::newRow("after the last") << "shot10.jpg" << 1 << "";
    QTest::newRow("a picture gone") << "gone.jpg" << 1 << "";
}

void SnapshotFolderTest::neighbours()
{
    QFETCH(QString, from);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QCOMPARE(SnapshotFolder::neighbour(dir.filePath(from), step), expected.isEmpty() ? QString() : dir.filePath(expected));
}

QTEST_MAIN(SnapshotFolderTest)
#include "test_snapshot_folder.moc"
