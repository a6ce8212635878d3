// The USB buffer memory check: the need from frame sizes and buffer counts,
// the kernel's file read as it is written, and only USB3 cameras counted.

#include "UsbMemory.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<UsbMemory::Stream>)

class TestUsbMemory : public QObject
{
    Q_OBJECT

private slots:
    void neededMb_data();
    void neededMb();
    void limitFromTheKernelFile_data();
    void limitFromTheKernelFile();
    void shortageNamesFigureAndRemedy_data();
    void shortageNamesFigureAndRemedy();
    void countsUsb3CamerasOnly_data();
    void countsUsb3CamerasOnly();

private:
    QString parameterFile(const QByteArray& text);

    QTemporaryDir dir;
};

QString TestUsbMemory::parameterFile(const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("usbfs_memory_mb"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return {};
    return path;
}

void TestUsbMemory::neededMb_data()
{
    QTest::addColumn<QVector<UsbMemory::Stream>>("streams");
    QTest::addColumn<qint64>("mb");

    const qint64 grey = 2560 * 1440;
    QTest::newRow("none") << QVector<UsbMemory::Stream>{} << qint64(0);
    QTest::newRow("exactly one MiB") << QVector<UsbMemory::Stream>{{1 << 20, 1}} << qint64(1);
    QTest::newRow("one byte more") << QVector<UsbMemory::Stream>{{(1 << 20) + 1, 1}} << qint64(2);
    // 4 x 4 x 3686400 bytes = 56.25 MiB.
    QTest::newRow("four grey 2560 x 1440 streams of four buffers")
        << QVector<UsbMemory::Stream>(4, {grey, 4}) << qint64(57);
    QTest::newRow("four colour ones") << QVector<UsbMemory::Stream>(4, {3 * grey, 4}) << qint64(169);
    QTest::newRow("beyond an int") << QVector<UsbMemory::Stream>(4, {2000000000, 8}) << qint64(61036);
}

void TestUsbMemory::neededMb()
{
    QFETCH(QVector<UsbMemory::Stream>, streams);
    QFETCH(qint64, mb);
    QCOMPARE(UsbMemory::neededMb(streams), mb);
}

void TestUsbMemory::limitFromTheKernelFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("limit");

    QTest::newRow("kernel default") << QByteArray("16\n") << qint64(16);
    QTest::newRow("raised") << QByteArray("1000\n") << qint64(1000);
    QTest::newRow("no limit") << QByteArray("0\n") << qint64(0);
    QTest::newRow("not a number") << QByteArray("lots\n") << qint64(-1);
    QTest::newRow("negative") << QByteArray("-4\n") << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestUsbMemory::limitFromTheKernelFile()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, limit);
    QCOMPARE(UsbMemory::limitMb(parameterFile(text)), limit);
    QCOMPARE(UsbMemory::limitMb(dir.filePath(QStringLiteral("missing"))), qint64(-1));
}

void TestUsbMemory::shortageNamesFigureAndRemedy_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("needed");
    QTest::addColumn<bool>("isShort");

    QTest::newRow("default against four streams") << qint64(16) << qint64(57) << true;
    QTest::newRow("just enough") << qint64(57) << qint64(57) << false;
    QTest::newRow("plenty") << qint64(1000) << qint64(169) << false;
    QTest::newRow("no limit") << qint64(0) << qint64(169) << false;
    QTest::newRow("limit unknown") << qint64(-1) << qint64(169) << false;
}

void TestUsbMemory::shortageNamesFigureAndRemedy()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, needed);
    QFETCH(bool, isShort);
    const QString message = UsbMemory::shortage(limit, needed);
    QCOMPARE(!message.isEmpty(), isShort);
    if (isShort) {
        QVERIFY2(message.contains(QStringLiteral("is %1 MB").arg(limit)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("need %1 MB").arg(needed)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("echo %1 | sudo tee %2").arg(needed).arg(UsbMemory::parameterFile)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("usbcore.usbfs_memory_mb=%1").arg(needed)), qPrintable(message));
    }
}

void TestUsbMemory::countsUsb3CamerasOnly_data()
{
    QTest::addColumn<QVector<int>>("usb3");      // simulated devices claiming USB3
    QTest::addColumn<QVector<int>>("inUse");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("limit");
    QTest::addColumn<int>("streams");
    QTest::addColumn<bool>("isShort");

    const int grey = KORVID2_FORMAT_GREY8;
    const int colour = KORVID2_FORMAT_RGB24;
    QTest::newRow("no USB3 camera") << QVector<int>{} << QVector<int>{0, 1, 2} << colour << QByteArray("1") << 0
                                    << false;
    QTest::newRow("two of three, colour, 16 MB") << QVector<int>{0, 2} << QVector<int>{0, 1, 2} << colour
                                                 << QByteArray("16") << 2 << true;
    QTest::newRow("two of three, grey, 16 MB") << QVector<int>{0, 2} << QVector<int>{0, 1, 2} << grey
                                               << QByteArray("16") << 2 << false;
    QTest::newRow("a USB3 camera not in use") << QVector<int>{1} << QVector<int>{0, 2} << colour << QByteArray("1")
                                              << 0 << false;
    QTest::newRow("no limit") << QVector<int>{0, 1, 2} << QVector<int>{0, 1, 2} << colour << QByteArray("0") << 3
                              << false;
}

void TestUsbMemory::countsUsb3CamerasOnly()
{
    QFETCH(QVector<int>, usb3);
    QFETCH(QVector<int>, inUse);
    QFETCH(int, format);
    QFETCH(QByteArray, limit);
    QFETCH(int, streams);
    QFETCH(bool, isShort);

    korvid2test::useSimulatedCameras(3);
    for (int device = 0; device < 3; ++device)
        QCOMPARE(CameraInit(device), KORVID2_OK);
    for (const int device : usb3)
        korvid2test::setSimulatedLinkType(device, KORVID2_LINK_USB3);

    const QVector<UsbMemory::Stream> found = UsbMemory::usb3Streams(inUse, format);
    QCOMPARE(found.size(), streams);
    qint64 bytes = 0;
    for (const UsbMemory::Stream& stream : found) {
        int width = 0, height = 0;
        QCOMPARE(CameraGetImageSize(0, &width, &height), KORVID2_OK);
        // Rows of these sizes need no padding.
        QCOMPARE(stream.bufferBytes, qint64(width) * height * (format == KORVID2_FORMAT_RGB24 ? 3 : 1));
        QVERIFY(stream.buffers >= 1);
        bytes += stream.bufferBytes * stream.buffers;
    }

    const QString message = UsbMemory::check(inUse, format, parameterFile(limit));
    QCOMPARE(!message.isEmpty(), isShort);
    if (isShort)
        QVERIFY2(message.contains(QStringLiteral("need %1 MB").arg((bytes + (1 << 20) - 1) >> 20)), qPrintable(message));
    for (int device = 0; device < 3; ++device)
        CameraFree(device);
}

QTEST_GUILESS_MAIN(TestUsbMemory)
#include "test_usb_memory.moc"
