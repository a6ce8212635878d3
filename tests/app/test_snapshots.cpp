// Snapshots of the whole scene through the main window: names and paths,
// barcodes typed into the view, what the composite holds, and failures.
#include "GlobalHotkey.h"
#include "InteractiveScene.h"
#include "JpegComment.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2_test.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

const QSize frame(40, 30);
const int statusWaitMs = 10000;

QStringList imageFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.bmp", "*.jpg", "*.png", "snapshot-*"}, QDir::Files, QDir::Name);
}

} // namespace

class SnapshotsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dateTimeNameInConfiguredFolder_data();
    void dateTimeNameInConfiguredFolder();
    void typedBarcodeNamesThePicture();
    void unsafeBarcodeStaysInFolder_data();
    void unsafeBarcodeStaysInFolder();
    void compositeIsTheSceneWithNewestFrames();
    void greyOrColourAsTheCamerasDeliver_data();
    void greyOrColourAsTheCamerasDeliver();
    void nothingWritten_data();
    void nothingWritten();
    void firstCameraWithoutPictureLeavesTheOthers();
    void writeFailureIsReported_data();
    void writeFailureIsReported();
    void recordSaysWhatMadeTheSnapshot_data();
    void recordSaysWhatMadeTheSnapshot();

private:
    std::unique_ptr<MainWindow> start(const QMap<QString, QVariant>& extra = {}, bool feed = true);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void SnapshotsTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir->path()));
    QVERIFY(QDir().mkdir("work"));
    QVERIFY(QDir::setCurrent(dir->filePath("work")));
    prompts.clear();
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             prompts << request.text;
                             return QMessageBox::Ok;
                         },
                         {}});
    korvid2test::useSimulatedCameras(0);
}

void SnapshotsTest::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> SnapshotsTest::start(const QMap<QString, QVariant>& extra, bool feed)
{
    const QMap<QString, QVariant> values{{"Camera/Demo", 2}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                                   {"File/Lang", 1},   {"Pos/X0", 0},                {"Pos/Y0", 0},
                                   {"Pos/X1", frame.width()}, {"Pos/Y1", 0}};
    writeSettings(values, extra);
    auto window = std::make_unique<MainWindow>();
    // The demo slots have no image files; what they say of that comes first.
    if (!QTest::qWaitFor([&window] { return demoSlotsHaveSpoken(*window); }))
        qWarning("the demo slots did not say that their images are missing");
    if (feed) {
        feedFrame(*window, 0, frame, 60);
        feedFrame(*window, 1, frame, 180);
    }
    return window;
}

void SnapshotsTest::dateTimeNameInConfiguredFolder_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("defaults") << QVariant() << QString() << ".jpg" << QByteArray("jpeg");
    QTest::newRow("BMP") << QVariant(0) << QString() << ".bmp" << QByteArray("bmp");
    QTest::newRow("PNG in a sub-folder") << QVariant(2) << QString("shots") << ".png" << QByteArray("png");
}

void SnapshotsTest::dateTimeNameInConfiguredFolder()
{
    QFETCH(QVariant, type);
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    QFETCH(QByteArray, format);
    QMap<QString, QVariant> keys;
    if (type.isValid())
        keys["File/Type"] = type;
    if (!folder.isEmpty()) {
        QVERIFY(QDir().mkdir(folder));
        keys["File/Path"] = folder;
    }
    auto window = start(keys);
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
    action(*window, "action_Save")->trigger();
    const QString after = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), statusWaitMs);

    const QString shown = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QRegularExpression pattern("^Saved image " + QRegularExpression::escape(shown)
                                     + "/snapshot-(\\d{17})" + QRegularExpression::escape(extension) + "$");
    const QRegularExpressionMatch match = pattern.match(statusText(*window));
    QVERIFY2(match.hasMatch(), qPrintable(statusText(*window)));
    QVERIFY(match.captured(1) >= before && match.captured(1) <= after);

    const QString path = statusText(*window).mid(QString("Saved image ").size());
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(2 * frame.width(), frame.height()));
}

void SnapshotsTest::typedBarcodeNamesThePicture()
{
    auto window = start({{"File/Type", 2}});
    action(*window, "actionBarcode")->trigger();
    pressScene(*scene(*window), QPointF(5, 5));
    typeIntoScene(*scene(*window), "12345");
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Saved image ") + QDir::current().absoluteFilePath("12345.png"), statusWaitMs);
    QCOMPARE(imageFiles("."), QStringList{"12345.png"});
    QImage saved("12345.png");
    // The pictures and all of the overlay, which reaches beyond them.
    QVERIFY(saved.width() > 2 * frame.width() && saved.height() > frame.height());
    // The overlay, showing the barcode, is burnt into the picture.
    bool overlayDrawn = false;
    for (int y = 0; y < frame.height() && !overlayDrawn; ++y) {
        for (int x = 0; x < frame.width() && !overlayDrawn; ++x)
            overlayDrawn = qGray(saved.pixel(x, y)) != 60;
    }
    QVERIFY(overlayDrawn);
    QCOMPARE(storedSetting("File/BarcodeMark").toString().isEmpty(), false);
}

void SnapshotsTest::unsafeBarcodeStaysInFolder_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::newRow("parent folder") << "../outside";
    QTest::newRow("absolute path") << "/tmp/x";
    QTest::newRow("backslashes and colon") << "a\\b:c";
    QTest::newRow("device name") << "CON";
}

void SnapshotsTest::unsafeBarcodeStaysInFolder()
{
    QFETCH(QString, barcode);
    auto window = start({{"File/Type", 2}});
    const QStringList outsideBefore = imageFiles("..");
    action(*window, "actionBarcode")->trigger();
    pressScene(*scene(*window), QPointF(5, 5));
    typeIntoScene(*scene(*window), barcode);
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image " + QDir::currentPath() + "/"), statusWaitMs);
    const QStringList written = imageFiles(".");
    QCOMPARE(written.size(), 1);
    QVERIFY2(!written.first().contains('/') && !written.first().contains('\\') && !written.first().contains(':'),
             qPrintable(written.first()));
    QVERIFY(written.first().compare("CON.png", Qt::CaseInsensitive) != 0);
    QCOMPARE(imageFiles(".."), outsideBefore);
    const QSize saved = QImage(written.first()).size();
    QVERIFY(saved.width() >= 2 * frame.width() && saved.height() >= frame.height());
}

void SnapshotsTest::compositeIsTheSceneWithNewestFrames()
{
    auto window = start({{"File/Type", 2}});
    action(*window, "actionFreeze")->trigger();
    feedFrame(*window, 0, frame, 90);
    feedFrame(*window, 1, frame, 200);
    window->saveImageByName("composite"); // not a trigger: shows what is on screen, frozen
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), statusWaitMs);
    QImage onScreen("composite.png");
    QCOMPARE(QSizeF(onScreen.size()), scene(*window)->sceneRect().size());
    QCOMPARE(qGray(onScreen.pixel(1, 1)), 60);

    window->saveImage(); // a trigger puts the newest frames on screen first
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).contains("snapshot-"), statusWaitMs);
    QImage newest(statusText(*window).mid(QString("Saved image ").size()));
    QCOMPARE(QSizeF(newest.size()), scene(*window)->sceneRect().size());
    QCOMPARE(qGray(newest.pixel(1, 1)), 90);
    QCOMPARE(qGray(newest.pixel(frame.width() + 1, 1)), 200);
}

void SnapshotsTest::greyOrColourAsTheCamerasDeliver_data()
{
    QTest::addColumn<QVariant>("colourSetting");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("grey cameras") << QVariant() << QImage::Format_Grayscale8;
    QTest::newRow("colour cameras") << QVariant(1) << QImage::Format_RGB32;
}

void SnapshotsTest::greyOrColourAsTheCamerasDeliver()
{
    QFETCH(QVariant, colourSetting);
    QFETCH(QImage::Format, format);
    QMap<QString, QVariant> keys{{"File/Type", 2}};
    if (colourSetting.isValid())
        keys["File/Color"] = colourSetting;
    auto window = start(keys, false);
    const bool colour = colourSetting.isValid();
    feedFrame(*window, 0, frame, 60, 0, colour);
    feedFrame(*window, 1, frame, 180, 0, colour);
    window->saveImageByName("shot");
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Saved image ") + QDir::current().absoluteFilePath("shot.png"), statusWaitMs);
    const QImage saved("shot.png");
    QCOMPARE(saved.format(), format);
    QCOMPARE(qGray(saved.pixel(1, 1)), 60);
    QCOMPARE(qGray(saved.pixel(frame.width() + 1, 1)), 180);
}

void SnapshotsTest::nothingWritten_data()
{
    QTest::addColumn<bool>("feed");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("saveCaptured");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("expectedPrompts");
    QTest::newRow("no picture yet") << false << "." << true << "No image" << QStringList{};
    QTest::newRow("blank folder") << true << "  " << true << "" << QStringList{"Please select valid path!"};
    QTest::newRow("saving switched off") << true << "." << false << "" << QStringList{};
}

void SnapshotsTest::nothingWritten()
{
    QFETCH(bool, feed);
    QFETCH(QString, folder);
    QFETCH(bool, saveCaptured);
    QFETCH(QString, status);
    QFETCH(QStringList, expectedPrompts);
    auto window = start({{"File/Path", folder}, {"File/SaveCaptured", saveCaptured}}, feed);
    const QString before = statusText(*window);
    window->saveImage();
    QTest::qWait(200);
    QCOMPARE(statusText(*window), status.isEmpty() ? before : status);
    QCOMPARE(prompts, expectedPrompts);
    QVERIFY(imageFiles(".").isEmpty());
}

// A first camera missing at start shows no picture; the others' still make
// snapshots, with the background where the first one's would be.
void SnapshotsTest::firstCameraWithoutPictureLeavesTheOthers()
{
    auto window = start({{"File/Type", 2}}, false);
    feedFrame(*window, 1, frame, 180);
    window->saveImageByName("without-first");
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*window),
                              QString("Saved image ") + QDir::current().absoluteFilePath("without-first.png"),
                              statusWaitMs);
    const QImage saved("without-first.png");
    QCOMPARE(qGray(saved.pixel(saved.width() - 2, 1)), 180);
    QCOMPARE(qGray(saved.pixel(1, 1)), 127);
}

void SnapshotsTest::writeFailureIsReported_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("type");
    QTest::newRow("missing folder") << "no/such/folder" << 1;
    QTest::newRow("unknown type") << "." << 7;
}

void SnapshotsTest::writeFailureIsReported()
{
    QFETCH(QString, folder);
    QFETCH(int, type);
    auto window = start({{"File/Path", folder}, {"File/Type", type}});
    const QString before = statusText(*window);
    window->saveImage();
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window) != before, statusWaitMs);
    QVERIFY2(!statusText(*window).startsWith("Saved image"), qPrintable(statusText(*window)));
    QVERIFY2(statusText(*window).contains(QDir::cleanPath(QDir::current().absoluteFilePath(folder)) + "/snapshot-"),
             qPrintable(statusText(*window)));
    QVERIFY(imageFiles(".").isEmpty());
}


// Each way of asking for a snapshot, through the window's own wiring, is
// named in the file and in the folder's log.
void SnapshotsTest::recordSaysWhatMadeTheSnapshot_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("barcodeLine");
    QTest::newRow("toolbar") << "toolbar" << "snapshot-" << QString();
    QTest::newRow("hotkey") << "hotkey" << "snapshot-" << QString();
    QTest::newRow("barcode") << "barcode" << "12,3_4" << QStringLiteral("Barcode: 12,3\"4");
}

void SnapshotsTest::recordSaysWhatMadeTheSnapshot()
{
    QFETCH(QString, trigger);
    QFETCH(QString, file);
    QFETCH(QString, barcodeLine);
    auto window = start();
    if (trigger == QLatin1String("toolbar"))
        action(*window, "action_Save")->trigger();
    else if (trigger == QLatin1String("hotkey"))
        emit window->findChild<GlobalHotkey*>()->activated();
    else
        emit window->findChild<InteractiveScene*>()->scanned(QStringLiteral("12,3\"4"));
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), statusWaitMs);
    const QStringList files = imageFiles(".");
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().startsWith(file), qPrintable(files.first()));
    const QStringList lines = QString::fromUtf8(jpegComment(files.first())).split('\n', Qt::SkipEmptyParts);
    QStringList expected{"Trigger: " + trigger};
    if (!barcodeLine.isEmpty())
        expected << barcodeLine;
    expected << "Cameras: 0 = demo, 1 = demo" << "Calibration: off";
    QCOMPARE(lines.mid(1, expected.size()), expected);
    QVERIFY2(lines.value(0).startsWith("Time: " + QDate::currentDate().toString(Qt::ISODate) + "T"),
             qPrintable(lines.value(0)));
    QVERIFY2(lines.last().startsWith("Program: Vistrel "), qPrintable(lines.last()));

    QFile log("snapshots.csv");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> logLines = log.readAll().split('\n');
    QCOMPARE(logLines.size(), 3);
    QVERIFY2(logLines[1].contains("," + trigger.toUtf8() + ","), logLines[1].constData());
    QVERIFY2(logLines[1].contains(",written,"), logLines[1].constData());
}

QTEST_MAIN(SnapshotsTest)
#include "test_snapshots.moc"
