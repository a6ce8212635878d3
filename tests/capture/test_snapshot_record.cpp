#include "NewFile.h"
#include "SnapshotLog.h"
#include "SnapshotRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

SnapshotRecord stationRecord()
{
    SnapshotRecord record;
    record.time = QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2, 123), Qt::OffsetFromUTC, 3600);
    record.cameras = {{0, QStringLiteral("KS2560A0001")}, {2, QStringLiteral("KS2560A0003")}};
    record.program = QStringLiteral("Vistrel 1.0");
    return record;
}

} // namespace

class TestSnapshotRecord : public QObject
{
    Q_OBJECT

private slots:
    void commentLines_data();
    void commentLines();
    void logFields_data();
    void logFields();
    void logLinesAreAppended();
    void numberedNames_data();
    void numberedNames();
};

void TestSnapshotRecord::commentLines_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QString>("seams");
    QTest::addColumn<QStringList>("lines");
    const QString time = QStringLiteral("Time: 2024-01-31T15:45:02.123+01:00");
    const QString cameras = QStringLiteral("Cameras: 0 = KS2560A0001, 2 = KS2560A0003");
    const QString program = QStringLiteral("Program: Vistrel 1.0");
    const QString off = QStringLiteral("Calibration: off");
    QTest::newRow("toolbar") << int(SnapshotTrigger::Toolbar) << QString() << false << QString()
                             << QStringList{time, "Trigger: toolbar", cameras, off, program};
    QTest::newRow("hotkey") << int(SnapshotTrigger::Hotkey) << QString() << false << QString()
                            << QStringList{time, "Trigger: hotkey", cameras, off, program};
    QTest::newRow("serial, calibrated") << int(SnapshotTrigger::Serial) << QString() << true
                                        << QStringLiteral("0-1 0.4 px, 1-2 not measured")
                                        << QStringList{time, "Trigger: serial", cameras,
                                                       "Calibration: on, seams 0-1 0.4 px, 1-2 not measured", program};
    QTest::newRow("barcode") << int(SnapshotTrigger::Barcode) << QStringLiteral("12345") << true << QString()
                             << QStringList{time, "Trigger: barcode", "Barcode: 12345", cameras,
                                            "Calibration: on, seams not measured", program};
    // A line break typed into a barcode cannot forge a line of the record.
    QTest::newRow("barcode with a line break")
        << int(SnapshotTrigger::Barcode) << QStringLiteral("12\nTrigger: hotkey") << false << QString()
        << QStringList{time, "Trigger: barcode", "Barcode: 12 Trigger: hotkey", cameras, off, program};
    QTest::newRow("window message") << int(SnapshotTrigger::WindowMessage) << QString() << false << QString()
                                    << QStringList{time, "Trigger: window message", cameras, off, program};
    QTest::newRow("save single") << int(SnapshotTrigger::SaveSingle) << QString() << false << QString()
                                 << QStringList{time, "Trigger: save single", cameras, off, program};
}

void TestSnapshotRecord::commentLines()
{
    QFETCH(int, trigger);
    QFETCH(QString, barcode);
    QFETCH(bool, calibrated);
    QFETCH(QString, seams);
    QFETCH(QStringList, lines);
    SnapshotRecord record = stationRecord();
    record.trigger = SnapshotTrigger(trigger);
    record.barcode = barcode;
    record.calibrated = calibrated;
    record.seams = seams;
    QCOMPARE(record.comment(), (lines.join('\n') + '\n').toUtf8());
}

void TestSnapshotRecord::logFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QStringLiteral("12345") << QByteArray("12345");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("comma") << QStringLiteral("12,345") << QByteArray("\"12,345\"");
    QTest::newRow("quote") << QStringLiteral("say \"A\"") << QByteArray("\"say \"\"A\"\"\"");
    QTest::newRow("comma and quote") << QStringLiteral("a,\"b") << QByteArray("\"a,\"\"b\"");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QByteArray("\"a\r\nb\"");
    QTest::newRow("Chinese") << QString::fromUtf8("批次") << QByteArray("批次");
}

void TestSnapshotRecord::logFields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(SnapshotLog::field(text), field);
}

void TestSnapshotRecord::logLinesAreAppended()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SnapshotLog::Entry written{stationRecord(), QStringLiteral("snapshot-20240131154502123.jpg"),
                               SnapshotLog::Result::Written, QString(), 41.25};
    SnapshotLog::Entry failed = written;
    failed.record.trigger = SnapshotTrigger::Serial;
    failed.result = SnapshotLog::Result::Failed;
    failed.reason = QStringLiteral("No space left on device");
    QCOMPARE(SnapshotLog::append(folder.path(), written), QString());
    QCOMPARE(SnapshotLog::append(folder.path(), failed), QString());
    QFile log(QDir(folder.path()).filePath(QStringLiteral("snapshots.csv")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("time,file,trigger,barcode,result,reason,encode_ms\r\n"
                                       "2024-01-31T15:45:02.123+01:00,snapshot-20240131154502123.jpg,toolbar,,"
                                       "written,,41.3\r\n"
                                       "2024-01-31T15:45:02.123+01:00,snapshot-20240131154502123.jpg,serial,,"
                                       "failed,No space left on device,41.3\r\n"));
    QVERIFY(!SnapshotLog::append(folder.filePath(QStringLiteral("missing")), written).isEmpty());
}

void TestSnapshotRecord::numberedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("name");
    QTest::newRow("free") << "./snapshot-20240131154502123.jpg" << 0 << "./snapshot-20240131154502123.jpg";
    QTest::newRow("taken once") << "./snapshot-20240131154502123.jpg" << 1 << "./snapshot-20240131154502123-1.jpg";
    QTest::newRow("dots in the barcode") << "out/12.34.png" << 2 << "out/12.34-2.png";
    QTest::newRow("no extension, dotted folder") << "my.shots/12345" << 1 << "my.shots/12345-1";
}

void TestSnapshotRecord::numberedNames()
{
    QFETCH(QString, path);
    QFETCH(int, attempt);
    QFETCH(QString, name);
    QCOMPARE(NewFile::candidate(path, attempt), name);
}

QTEST_MAIN(TestSnapshotRecord)
#include "test_snapshot_record.moc"
