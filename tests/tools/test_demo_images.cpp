// The tool that makes the demo images: one picture of each simulated camera,
// each a real JPEG of the camera's size, and a clear refusal of bad arguments.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class DemoImagesTest : public QObject
{
    Q_OBJECT

private slots:
    void writesOnePicturePerCamera_data();
    void writesOnePicturePerCamera();
    void refusesBadArguments_data();
    void refusesBadArguments();

private:
    int run(const QStringList& arguments, QByteArray* errors = nullptr);
};

int DemoImagesTest::run(const QStringList& arguments, QByteArray* errors)
{
    QProcess tool;
    // Whatever the test's own environment says of the cameras does not reach the pictures.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVID2_SIMULATED", "1");
    environment.insert("KORVID2_SIMULATED_UNPLUGGED", QDir::current().filePath("unplugged-list"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(DEMO_IMAGES), arguments);
    if (!tool.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = tool.readAllStandardError();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

void DemoImagesTest::writesOnePicturePerCamera_data()
{
    QTest::addColumn<QStringList>("count");
    QTest::addColumn<int>("written");
    QTest::newRow("four by default") << QStringList() << 4;
    QTest::newRow("two asked for") << QStringList{"2"} << 2;
}

void DemoImagesTest::writesOnePicturePerCamera()
{
    QFETCH(QStringList, count);
    QFETCH(int, written);
    QTemporaryDir dir;
    QFile unplugged(QDir::current().filePath("unplugged-list"));
    QVERIFY(unplugged.open(QIODevice::WriteOnly));
    unplugged.write("KS2560A0001\n");
    unplugged.close();
    const QString folder = dir.filePath("new/folder");
    QCOMPARE(run(QStringList{folder} + count), 0);

    QStringList expected;
    for (int slot = 0; slot < written; ++slot)
        expected << QString("%1.jpg").arg(slot);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    QImage previous;
    for (const QString& name : expected) {
        QImageReader reader(QDir(folder).filePath(name));
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage picture = reader.read();
        QCOMPARE(picture.size(), QSize(2560, 1440));
        QVERIFY(picture != previous); // each camera its own view
        previous = picture;
    }
}

void DemoImagesTest::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no folder") << QStringList();
    QTest::newRow("no count") << QStringList{"out", "many"};
    QTest::newRow("five cameras") << QStringList{"out", "5"};
    QTest::newRow("too many arguments") << QStringList{"out", "2", "more"};
}

void DemoImagesTest::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QByteArray errors;
    QCOMPARE(run(arguments, &errors), 2);
    QVERIFY(errors.contains("usage"));
    QVERIFY(!QDir("out").exists());
}

QTEST_GUILESS_MAIN(DemoImagesTest)
#include "test_demo_images.moc"
