#include "SnapshotOptions.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Values = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Values)

class TestSnapshotOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void targetFromTheSettings_data();
    void targetFromTheSettings();
    void usableFolders_data();
    void usableFolders();

private:
    std::unique_ptr<QSettings> store(const Values& values);

    std::unique_ptr<QTemporaryDir> folder;
};

void TestSnapshotOptions::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

std::unique_ptr<QSettings> TestSnapshotOptions::store(const Values& values)
{
    auto settings =
        std::make_unique<QSettings>(folder->filePath(QStringLiteral("setting.ini")), QSettings::IniFormat);
    settings->setIniCodec("UTF-8");
    for (auto it = values.begin(); it != values.end(); ++it)
        settings->setValue(it.key(), it.value());
    settings->sync();
    return settings;
}

void TestSnapshotOptions::targetFromTheSettings_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("grey");
    const QString stamp = QStringLiteral("snapshot-20240131154502123");
    QTest::newRow("no settings") << Values{} << stamp << "./" + stamp + ".jpg" << QByteArray("jpg") << 75 << true;
    QTest::newRow("barcode as PNG") << Values{{"File/Type", 2}} << "12345" << "./12345.png" << QByteArray("png")
                                    << 75 << true;
    QTest::newRow("BMP in an absolute folder")
        << Values{{"File/Type", 0}, {"File/Path", "/data/shots"}} << "a" << "/data/shots/a.bmp" << QByteArray("bmp")
        << 75 << true;
    QTest::newRow("quality") << Values{{"File/Quality", 100}} << "a" << "./a.jpg" << QByteArray("jpg") << 100 << true;
    QTest::newRow("folder with spaces and Chinese")
        << Values{{"File/Path", QStringLiteral("/data/检测 图片")}} << "a" << QStringLiteral("/data/检测 图片/a.jpg")
        << QByteArray("jpg") << 75 << true;
    // A code the file types do not know: no extension and no format, so the
    // writer reports the failure.
    QTest::newRow("unknown type") << Values{{"File/Type", 3}} << "a" << "./a" << QByteArray() << 75 << true;
    QTest::newRow("negative type") << Values{{"File/Type", -1}} << "a" << "./a" << QByteArray() << 75 << true;
    // Hand-edited text that is no number reads as 0.
    QTest::newRow("type as text") << Values{{"File/Type", "png"}} << "a" << "./a.bmp" << QByteArray("bmp") << 75
                                  << true;
    // Colour frames give a colour snapshot; the default is grey frames.
    QTest::newRow("colour cameras") << Values{{"File/Color", 1}} << "a" << "./a.jpg" << QByteArray("jpg") << 75
                                    << false;
    QTest::newRow("any colour code") << Values{{"File/Color", 2}} << "a" << "./a.jpg" << QByteArray("jpg") << 75
                                     << false;
    QTest::newRow("quality as text") << Values{{"File/Quality", "high"}} << "a" << "./a.jpg" << QByteArray("jpg") << 0
                                     << true;
}

void TestSnapshotOptions::targetFromTheSettings()
{
    QFETCH(Values, values);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(int, quality);
    QFETCH(bool, grey);
    const SnapshotOptions options = SnapshotOptions::read(*store(values));
    QVERIFY(options.hasUsableFolder());
    const SnapshotTarget target = options.targetFor(name);
    QCOMPARE(target.path, path);
    QCOMPARE(target.format, format);
    QCOMPARE(target.quality, quality);
    QCOMPARE(target.grey, grey);
}

void TestSnapshotOptions::usableFolders_data()
{
    QTest::addColumn<QVariant>("folder");
    QTest::addColumn<bool>("usable");
    QTest::newRow("empty") << QVariant(QString("")) << false;
    QTest::newRow("blank") << QVariant(QString("  \t ")) << false;
    QTest::newRow("working folder") << QVariant(QString(".")) << true;
    QTest::newRow("missing key") << QVariant() << true;
}

void TestSnapshotOptions::usableFolders()
{
    QFETCH(QVariant, folder);
    QFETCH(bool, usable);
    const Values values = folder.isValid() ? Values{{"File/Path", folder}} : Values{};
    QCOMPARE(SnapshotOptions::read(*store(values)).hasUsableFolder(), usable);
}

QTEST_APPLESS_MAIN(TestSnapshotOptions)
#include "test_snapshot_options.moc"
