#include "SnapshotNames.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSnapshotNames : public QObject
{
    Q_OBJECT

private slots:
    void dateTimeName();
    void types_data();
    void types();
    void unknownCodesNameNoType();
    void unsafeBarcodes_data();
    void unsafeBarcodes();
    void emptyBarcodeTakesTheDateTimeName();
    void longBarcodesAreCutBetweenCharacters_data();
    void longBarcodesAreCutBetweenCharacters();
    void folders_data();
    void folders();
};

namespace {
const QDateTime example(QDate(2024, 1, 31), QTime(15, 45, 2, 123));
}

void TestSnapshotNames::dateTimeName()
{
    QCOMPARE(SnapshotNames::dateTimeName(example), QStringLiteral("snapshot-20240131154502123"));
    QCOMPARE(SnapshotNames::dateTimeName(QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6, 7))),
             QStringLiteral("snapshot-20240203040506007"));
}

void TestSnapshotNames::types_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("BMP") << 0 << ".bmp" << QByteArray("bmp");
    QTest::newRow("JPEG") << 1 << ".jpg" << QByteArray("jpg");
    QTest::newRow("PNG") << 2 << ".png" << QByteArray("png");
}

void TestSnapshotNames::types()
{
    QFETCH(int, code);
    QFETCH(QString, extension);
    QFETCH(QByteArray, format);
    const std::optional<SnapshotFileType> type = snapshotFileTypeFromCode(code);
    QVERIFY(type);
    QCOMPARE(codeOf(*type), code);
    QCOMPARE(SnapshotNames::extensionFor(*type), extension);
    QCOMPARE(SnapshotNames::formatFor(*type), format);
}

void TestSnapshotNames::unknownCodesNameNoType()
{
    for (int code : {-1, 3, 7, 1000})
        QVERIFY2(!snapshotFileTypeFromCode(code), qPrintable(QString::number(code)));
}

void TestSnapshotNames::unsafeBarcodes_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "12345" << "12345";
    QTest::newRow("typed as is") << QStringLiteral(" Lot 7 #3 (a) 条码.b ") << QStringLiteral(" Lot 7 #3 (a) 条码.b ");
    QTest::newRow("slash") << "a/b" << "a_b";
    QTest::newRow("backslash") << "a\\b" << "a_b";
    QTest::newRow("absolute path") << "/etc/passwd" << "_etc_passwd";
    QTest::newRow("parent folder") << "../x" << "__x";
    QTest::newRow("windows parent") << "..\\..\\x" << "____x";
    QTest::newRow("dots inside") << "a..b" << "a_b";
    QTest::newRow("one dot") << "." << "_";
    QTest::newRow("two dots") << ".." << "_";
    QTest::newRow("only dots") << "....." << "_";
    QTest::newRow("tab") << "x\ty" << "x_y";
    QTest::newRow("newline and NUL") << QString::fromLatin1("x\ny\0z", 5) << "x_y_z";
    QTest::newRow("delete") << "x\x7fy" << "x_y";
    QTest::newRow("C1 control") << QString(QChar(0x85)) << "_";
    QTest::newRow("windows forbidden") << "a<b>c:d\"e|f?g*h" << "a_b_c_d_e_f_g_h";
    QTest::newRow("CON") << "CON" << "_";
    QTest::newRow("lower-case nul") << "nul" << "_";
    QTest::newRow("reserved with extension") << "PRN.txt" << "_.txt";
    QTest::newRow("COM1") << "com1" << "_";
    QTest::newRow("LPT9 with two extensions") << "LPT9.tar.gz" << "_.tar.gz";
    QTest::newRow("AUX") << "Aux" << "_";
    QTest::newRow("COM0 is a name") << "COM0" << "COM0";
    QTest::newRow("longer word") << "CONSOLE" << "CONSOLE";
    QTest::newRow("reserved word inside") << "my CON" << "my CON";
}

void TestSnapshotNames::unsafeBarcodes()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    const QString safe = SnapshotNames::safeBarcodeName(barcode);
    QCOMPARE(safe, name);
    QCOMPARE(SnapshotNames::nameForBarcode(barcode, example), name);
    // Whatever was typed, the file lands directly in the folder.
    const QFileInfo file(QDir(QStringLiteral("/shots")).filePath(safe + QStringLiteral(".jpg")));
    QCOMPARE(file.absolutePath(), QStringLiteral("/shots"));
}

void TestSnapshotNames::longBarcodesAreCutBetweenCharacters_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("name");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, a surrogate pair
    QTest::newRow("200 bytes stay") << QString(200, 'a') << QString(200, 'a');
    QTest::newRow("300 ASCII") << QString(300, 'a') << QString(200, 'a');
    QTest::newRow("three-byte characters") << QString(100, QChar(0x7801)) << QString(66, QChar(0x7801));
    QTest::newRow("surrogate pairs") << face.repeated(60) << face.repeated(50);
    QTest::newRow("pair across the bound") << QString(198, 'a') + face << QString(198, 'a');
    QTest::newRow("unsafe characters first") << QString(150, '/') + QString(100, 'b')
                                             << QString(150, '_') + QString(50, 'b');
}

void TestSnapshotNames::longBarcodesAreCutBetweenCharacters()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    const QString safe = SnapshotNames::safeBarcodeName(barcode);
    QCOMPARE(safe, name);
    QVERIFY(safe.toUtf8().size() <= SnapshotNames::maxBarcodeNameBytes);
    // The snapshot of such a barcode can be written.
    QTemporaryDir dir;
    QFile file(dir.filePath(safe + ".jpg"));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void TestSnapshotNames::emptyBarcodeTakesTheDateTimeName()
{
    QCOMPARE(SnapshotNames::nameForBarcode(QString(), example), QStringLiteral("snapshot-20240131154502123"));
    QCOMPARE(SnapshotNames::nameForBarcode(QStringLiteral(""), example),
             QStringLiteral("snapshot-20240131154502123"));
}

void TestSnapshotNames::folders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("usable");
    QTest::newRow("null") << QString() << false;
    QTest::newRow("empty") << QStringLiteral("") << false;
    QTest::newRow("blank") << QStringLiteral("  \t ") << false;
    QTest::newRow("working folder") << QStringLiteral(".") << true;
    QTest::newRow("absolute") << QStringLiteral("/data/shots") << true;
}

void TestSnapshotNames::folders()
{
    QFETCH(QString, folder);
    QFETCH(bool, usable);
    QCOMPARE(SnapshotNames::isUsableFolder(folder), usable);
}

QTEST_APPLESS_MAIN(TestSnapshotNames)
#include "test_snapshot_names.moc"
