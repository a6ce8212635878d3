#include "SerialPortChoices.h"

#include <QtTest>

class TestSerialPortChoices : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
};

void TestSerialPortChoices::entries_data()
{
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("current");

    QTest::newRow("nothing offered, nothing stored") << QStringList{} << QString() << QStringList{""} << 0;
    QTest::newRow("stored port offered") << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB0"
                                         << QStringList{"", "ttyS0", "ttyUSB0"} << 2;
    QTest::newRow("stored port missing is appended") << QStringList{"ttyS0"} << "COM7"
                                                     << QStringList{"", "ttyS0", "COM7"} << 2;
    QTest::newRow("pseudo-terminal path kept as stored") << QStringList{} << "/tmp/vistrel-port"
                                                         << QStringList{"", "/tmp/vistrel-port"} << 1;
    QTest::newRow("duplicates offered once") << QStringList{"COM1", "COM1", "COM2"} << QString()
                                             << QStringList{"", "COM1", "COM2"} << 0;
    QTest::newRow("blanks around the stored name") << QStringList{"ttyS0"} << "  ttyS0 "
                                                   << QStringList{"", "ttyS0"} << 1;
    QTest::newRow("blank offered names skipped") << QStringList{" ", "ttyS1"} << "   "
                                                 << QStringList{"", "ttyS1"} << 0;
}

void TestSerialPortChoices::entries()
{
    QFETCH(QStringList, offered);
    QFETCH(QString, stored);
    QFETCH(QStringList, expected);
    QFETCH(int, current);

    const QStringList entries = SerialPortChoices::entries(offered, stored);
    QCOMPARE(entries, expected);
    QCOMPARE(SerialPortChoices::currentIndex(entries, stored), current);
}

QTEST_GUILESS_MAIN(TestSerialPortChoices)
#include "test_serial_port_choices.moc"
