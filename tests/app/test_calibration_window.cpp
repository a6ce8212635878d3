// Calibration through the main window: the corner check, the grid-count
// dialog, the files a run writes and reads back, and an end-to-end run over
// four simulated cameras whose stitched picture must join the grid.
#include "BoardGridCheck.h"
#include "CalibrationFile.h"
#include "CornerFinder.h"
#include "IdentityBoard.h"
#include "ImageConversion.h"
#include "MainWindow.h"
#include "Mark.h"
#include "Prompt.h"
#include "SnapshotRenderer.h"
#include "WindowTestSupport.h"
#include "korvid2_test.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace windowtest;

namespace {

// What a hand-marked run on pictures without the identity board ends with.
const QString uncheckedSeamsWarning = "Calibrated, but not every seam is right:\nThe seams are unchecked (the board's "
                                      "corners carry no identity): check them by eye, or print the identity board and "
                                      "find its corners.";

const QSize demoFrame(320, 240);

struct Counts
{
    QList<int> x;
    QList<int> y;
};

// Four corners per camera of a two-camera row, in each camera's own pixels.
const QList<QList<QPointF>> twoCameraCorners{
    {{20, 20}, {300, 22}, {18, 220}, {302, 222}},
    {{10, 30}, {250, 28}, {12, 210}, {252, 212}},
};

// Hands the next dialog to `answer` in the user's place, noting whether it
// was the grid-count dialog.
void answerCountDialog(QStringList& prompts, const std::function<void(QDialog&)>& answer, bool* shown)
{
    *shown = false;
    answerPrompts(prompts, [answer, shown](QDialog& dialog) {
        *shown = dialog.objectName() == "CalibrateDialog";
        answer(dialog);
    });
}

void enterCounts(QDialog& dialog, const Counts& counts)
{
    for (int slot = 0; slot < counts.x.size(); ++slot) {
        const QString suffix = slot == 0 ? QString() : QString::number(slot);
        dialog.findChild<QLineEdit*>("leXCount" + suffix)->setText(QString::number(counts.x[slot]));
        dialog.findChild<QLineEdit*>("leYCount" + suffix)->setText(QString::number(counts.y[slot]));
    }
    dialog.findChild<QPushButton*>("btnOK")->click();
}

void cancel(QDialog& dialog) { dialog.findChild<QPushButton*>("btnCancel")->click(); }

// Where the grey values along a scan line cross the middle between the
// darkest and the lightest, as positions between pixels.
QList<double> transitions(const QVector<int>& values, int first)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const int middle = (*low + *high) / 2;
    QList<double> found;
    for (int i = 0; i + 1 < values.size(); ++i) {
        if ((values[i] > middle) != (values[i + 1] > middle))
            found << first + i + 1.0;
    }
    return found;
}

QList<double> columnTransitions(const QImage& grey, int x, int top, int bottom)
{
    QVector<int> values;
    for (int y = top; y < bottom; ++y)
        values << grey.constScanLine(y)[x];
    return transitions(values, top);
}

QList<double> rowTransitions(const QImage& grey, int y, int left, int right)
{
    QVector<int> values;
    for (int x = left; x < right; ++x)
        values << grey.constScanLine(y)[x];
    return transitions(values, left);
}

} // namespace

class CalibrationWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void incompleteCornersAreRefused_data();
    void incompleteCornersAreRefused();
    void cancelledDialogChangesNothing();
    void runWritesFilesAndEnablesCalibration();
    void measurementMarksOutliveRunsAndStarts();
    void runSaysWhatItCouldNotSave();
    void unusableFileAtStartTurnsCalibrationOff_data();
    void unusableFileAtStartTurnsCalibrationOff();
    void unsupportedFrameSizeAtStartTurnsCalibrationOff_data();
    void unsupportedFrameSizeAtStartTurnsCalibrationOff();
    void storedCalibrationIsAppliedAtStart();

    void stitchedGridRunsStraightAcrossCameras_data();
    void stitchedGridRunsStraightAcrossCameras();

private:
    std::unique_ptr<MainWindow> startTwoDemoCameras();
    void markTwoCameras(MainWindow& window);
    void executeHandMarkedRun(MainWindow& window);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void CalibrationWindowTest::init()
{
    QVERIFY(startCase(dir, prompts));
}

void CalibrationWindowTest::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> CalibrationWindowTest::startTwoDemoCameras()
{
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 2}, {"File/Width", demoFrame.width()}, {"File/Height", demoFrame.height()},
                   {"File/Lang", 1}, {"File/XCount", "4,4"}, {"File/YCount", "1,1"}});
    auto window = std::make_unique<MainWindow>();
    for (int slot = 0; slot < 2; ++slot)
        feedFrame(*window, slot, demoFrame, 30 + slot);
    return window;
}

void CalibrationWindowTest::markTwoCameras(MainWindow& window)
{
    for (int slot = 0; slot < 2; ++slot) {
        for (const QPointF& corner : twoCameraCorners[slot])
            markCorner(window, corner + QPointF(slot * demoFrame.width(), 0));
    }
}

// Both cameras marked by hand and Execute run on 5 x 2 and 4 x 2 cells.
// Demo pictures show no identity board, so the seams stay unchecked, and the run says so.
void CalibrationWindowTest::executeHandMarkedRun(MainWindow& window)
{
    markTwoCameras(window);
    bool dialogShown = false;
    answerCountDialog(prompts, [](QDialog& dialog) { enterCounts(dialog, {{5, 4}, {2, 2}}); }, &dialogShown);
    action(window, "actionExecute")->trigger();
    QVERIFY(dialogShown);
    QCOMPARE(prompts, QStringList{uncheckedSeamsWarning});
    prompts.clear();
}

void CalibrationWindowTest::incompleteCornersAreRefused_data()
{
    QTest::addColumn<QList<QPointF>>("extra");
    QTest::addColumn<int>("dropFromCamera1");
    QTest::newRow("nine marks: one more in an unused cell") << QList<QPointF>{{700, 100}} << 0;
    QTest::newRow("camera 1 with three corners") << QList<QPointF>{} << 1;
    QTest::newRow("eight marks, camera 1 short by one") << QList<QPointF>{{700, 100}} << 1;
}

void CalibrationWindowTest::incompleteCornersAreRefused()
{
    QFETCH(QList<QPointF>, extra);
    QFETCH(int, dropFromCamera1);
    auto window = startTwoDemoCameras();
    for (const QPointF& corner : twoCameraCorners[0])
        markCorner(*window, corner);
    for (int i = 0; i < 4 - dropFromCamera1; ++i)
        markCorner(*window, twoCameraCorners[1][i] + QPointF(demoFrame.width(), 0));
    for (const QPointF& at : extra)
        markCorner(*window, at);

    bool dialogShown = false;
    answerCountDialog(prompts, cancel, &dialogShown);
    action(*window, "actionExecute")->trigger();
    QVERIFY(!dialogShown);
    QCOMPARE(prompts, QStringList{"Please mark 4 corners for each camera first."});
    QVERIFY(!QFile::exists("Cal0.xml"));
    QVERIFY(!window->isCalibrationEnabled());
}

void CalibrationWindowTest::cancelledDialogChangesNothing()
{
    auto window = startTwoDemoCameras();
    markTwoCameras(*window);
    bool dialogShown = false;
    answerCountDialog(prompts, cancel, &dialogShown);
    action(*window, "actionExecute")->trigger();
    QVERIFY(dialogShown);
    QVERIFY(prompts.isEmpty());
    QVERIFY(!QFile::exists("Cal0.xml"));
    QVERIFY(!QFile::exists("mark0.txt"));
    QVERIFY(!window->isCalibrationEnabled());
    QVERIFY(!action(*window, "actionEnable")->isEnabled());
    QCOMPARE(storedSetting("File/XCount").toString(), QString("4,4"));
    QCOMPARE(storedSetting("File/YCount").toString(), QString("1,1"));
    QVERIFY(!storedSetting("File/Trans").isValid());
    feedFrame(*window, 0, demoFrame, 40);
    QCOMPARE(pictureOfValue(*window, 40)->pictureSize(), demoFrame);
}

void CalibrationWindowTest::runWritesFilesAndEnablesCalibration()
{
    {
        auto window = startTwoDemoCameras();
        executeHandMarkedRun(*window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window->isCalibrationEnabled());
        QVERIFY(action(*window, "actionEnable")->isEnabled());
        QVERIFY(action(*window, "actionEnable")->isChecked());
        QCOMPARE(storedSetting("File/Trans").toInt(), 1);
        QCOMPARE(storedSetting("File/XCount").toString(), QString("5,4"));
        QCOMPARE(storedSetting("File/YCount").toString(), QString("2,2"));
        for (const char* name : {"Cal0.xml", "Cal1.xml"}) {
            const QByteArray xml = fileContent(name);
            for (const char* node : {"<calibrate", "<corner_src", "<corner_dst"})
                QVERIFY2(xml.contains(node), name);
        }
        QVERIFY(!QFile::exists("Cal2.xml"));
        QCOMPARE(fileContent("mark0.txt").count("Coordinates"), 8);

        // From the next frame on the picture is the rectified cut-out: camera 0's
        // from its left edge to its top-right corner (cell width 56 across 5 cells).
        feedFrame(*window, 0, demoFrame, 40);
        CameraPicture* picture = pictureOfValue(*window, 40);
        QVERIFY(picture);
        QCOMPARE(picture->pictureSize().width(), 300);
        QVERIFY(picture->pictureSize().height() <= demoFrame.height());
    }

    // The next start applies the stored calibration again.
    auto window = std::make_unique<MainWindow>();
    QVERIFY(window->isCalibrationEnabled());
    QVERIFY(action(*window, "actionEnable")->isEnabled());
    QVERIFY(action(*window, "actionEnable")->isChecked());
}

namespace {

const QByteArray measurementLines = "HLine #00ff00 1 1 | 0 100\r\nLine #ff0000 3 1 | 10 10 200 100\r\n";

QList<QByteArray> linesOf(const QByteArray& content, const QByteArray& typeWord)
{
    QList<QByteArray> found;
    for (const QByteArray& line : content.split('\n')) {
        if (line.startsWith(typeWord + ' '))
            found << line.trimmed();
    }
    return found;
}

} // namespace

// Measurement marks neither block a run nor drop out of the mark file, and
// the next start shows them again, with the corners filed but out of view.
void CalibrationWindowTest::measurementMarksOutliveRunsAndStarts()
{
    {
        QFile file("mark0.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(measurementLines);
    }
    {
        auto window = startTwoDemoCameras();
        QList<Mark*> shown;
        for (Mark* mark : itemsOf<Mark>(*window)) {
            if (mark->isVisible())
                shown << mark;
        }
        QCOMPARE(shown.size(), 2);
        executeHandMarkedRun(*window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window->isCalibrationEnabled());
        const QByteArray saved = fileContent("mark0.txt");
        QCOMPARE(linesOf(saved, "Coordinates").size(), 8);
        QCOMPARE(linesOf(saved, "HLine"), QList<QByteArray>{"HLine #00ff00 1 1 | 0 100"});
        QCOMPARE(linesOf(saved, "Line"), QList<QByteArray>{"Line #ff0000 3 1 | 10 10 200 100"});
    }
    const QByteArray afterRun = fileContent("mark0.txt");

    auto window = std::make_unique<MainWindow>();
    for (int slot = 0; slot < 2; ++slot)
        feedFrame(*window, slot, demoFrame, 30 + slot);
    QCOMPARE(cornerMarks(*window).size(), 8);
    for (const CoordinatesMark* corner : cornerMarks(*window))
        QVERIFY(!corner->isVisible());
    QCOMPARE(itemsOf<Mark>(*window).size(), 10);
    action(*window, "actionSave_Corner")->trigger();
    QCOMPARE(fileContent("mark0.txt"), afterRun);

    // The corners read at the start are those of the next run.
    bool dialogShown = false;
    answerCountDialog(prompts, cancel, &dialogShown);
    action(*window, "actionExecute")->trigger();
    QVERIFY(dialogShown);
    QVERIFY2(prompts.isEmpty(), qPrintable(prompts.join('\n')));
}

// The calibration holds, and the status line and the log name each file
// that could not be written.
void CalibrationWindowTest::runSaysWhatItCouldNotSave()
{
    auto window = startTwoDemoCameras();
    markTwoCameras(*window);
    QVERIFY(QFile::remove("setting.ini") && QDir().mkdir("setting.ini"));
    QVERIFY(QDir().mkdir("mark0.txt"));
    bool dialogShown = false;
    answerCountDialog(prompts, [](QDialog& dialog) { enterCounts(dialog, {{5, 4}, {2, 2}}); }, &dialogShown);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Save failed: settings .*setting.ini - .+"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Save failed: mark file .*mark0.txt - .+"));
    action(*window, "actionExecute")->trigger();
    QVERIFY(dialogShown);
    QVERIFY(window->isCalibrationEnabled());
    const QString status = statusText(*window);
    QVERIFY2(status.contains("Could not save the settings to ") && status.contains("setting.ini"), qPrintable(status));
    QVERIFY2(status.contains("Could not save the marks to mark0.txt: "), qPrintable(status));
    QVERIFY(QFile::exists("Cal1.xml"));
}

void CalibrationWindowTest::unusableFileAtStartTurnsCalibrationOff_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not XML") << QByteArray("garbage\x01\x02 <<<");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no matrix nodes") << QByteArray("<?xml version=\"1.0\"?>\n<opencv_storage>\n</opencv_storage>\n");
    QTest::newRow("matrix of the wrong shape")
        << QByteArray("<?xml version=\"1.0\"?>\n<opencv_storage>\n"
                      "<calibrate type_id=\"opencv-matrix\"><rows>2</rows><cols>2</cols><dt>d</dt>"
                      "<data>1. 0. 0. 1.</data></calibrate>\n"
                      "<corner_src type_id=\"opencv-matrix\"><rows>4</rows><cols>2</cols><dt>f</dt>"
                      "<data>0 0 1 0 0 1 1 1</data></corner_src>\n"
                      "<corner_dst type_id=\"opencv-matrix\"><rows>4</rows><cols>2</cols><dt>f</dt>"
                      "<data>0 0 1 0 0 1 1 1</data></corner_dst>\n</opencv_storage>\n");
}

void CalibrationWindowTest::unusableFileAtStartTurnsCalibrationOff()
{
    QFETCH(QByteArray, content);
    {
        auto window = startTwoDemoCameras();
        markTwoCameras(*window);
        bool dialogShown = false;
        answerCountDialog(prompts, [](QDialog& dialog) { enterCounts(dialog, {{5, 4}, {2, 2}}); }, &dialogShown);
        action(*window, "actionExecute")->trigger();
        QVERIFY(window->isCalibrationEnabled());
    }
    {
        QFile file("Cal0.xml");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    auto window = std::make_unique<MainWindow>();
    QVERIFY(!window->isCalibrationEnabled());
    QVERIFY(!action(*window, "actionEnable")->isEnabled());
    QVERIFY(!action(*window, "actionEnable")->isChecked());
    QVERIFY2(statusText(*window).contains("Cal0.xml"), qPrintable(statusText(*window)));
    QVERIFY(!statusText(*window).contains("Cal1.xml"));
    QCOMPARE(storedSetting("File/Trans").toInt(), 1);
    // Frames are shown unrectified.
    feedFrame(*window, 0, demoFrame, 40);
    QCOMPARE(pictureOfValue(*window, 40)->pictureSize(), demoFrame);
}

void CalibrationWindowTest::unsupportedFrameSizeAtStartTurnsCalibrationOff_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::newRow("100000 square") << QSize(100000, 100000);
    QTest::newRow("wider than 65535") << QSize(65536, 480);
    QTest::newRow("taller than 65535") << QSize(640, 65536);
    QTest::newRow("more pixels than a frame may have") << QSize(40000, 40000);
    QTest::newRow("no width") << QSize(0, 480);
    QTest::newRow("negative height") << QSize(640, -1);
}

// The stored frame size is only a setting: start-up goes on whatever it says.
void CalibrationWindowTest::unsupportedFrameSizeAtStartTurnsCalibrationOff()
{
    QFETCH(QSize, frame);
    SlotCalibration stored;
    stored.matrix = cv::Mat::eye(3, 3, CV_64F);
    stored.sourceCorners = stored.destinationCorners = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    QVERIFY(CalibrationFile::write("Cal0.xml", stored, nullptr));
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 1}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                   {"File/Trans", 1}, {"File/Lang", 1}});

    auto window = std::make_unique<MainWindow>();
    QVERIFY(!window->isCalibrationEnabled());
    QVERIFY(!action(*window, "actionEnable")->isEnabled());
    const QString size = QString("%1 x %2").arg(frame.width()).arg(frame.height());
    QVERIFY2(statusText(*window).contains(size), qPrintable(statusText(*window)));
    QCOMPARE(storedSetting("File/Trans").toInt(), 1);
    feedFrame(*window, 0, demoFrame, 40);
    QCOMPARE(pictureOfValue(*window, 40)->pictureSize(), demoFrame);
}

// Calibration files and "File/Trans" = 1 from an earlier run: the pictures
// are the cut-outs from the first frame on, without a click on Enable.
void CalibrationWindowTest::storedCalibrationIsAppliedAtStart()
{
    const QList<QPointF> destinations[2] = {{{0, 0}, {200, 0}, {0, 150}, {200, 150}},
                                            {{40, 0}, {240, 0}, {40, 150}, {240, 150}}};
    for (int slot = 0; slot < 2; ++slot) {
        SlotCalibration stored;
        stored.matrix = cv::Mat::eye(3, 3, CV_64F);
        stored.sourceCorners = stored.destinationCorners = destinations[slot];
        QVERIFY(CalibrationFile::write(CalibrationFile::fileName(slot), stored, nullptr));
    }
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 2}, {"File/Width", demoFrame.width()}, {"File/Height", demoFrame.height()},
                   {"File/Trans", 1}, {"File/Lang", 1}});

    auto window = std::make_unique<MainWindow>();
    QVERIFY(window->isCalibrationEnabled());
    feedFrame(*window, 0, demoFrame, 40);
    QCOMPARE(pictureOfValue(*window, 40)->pictureSize(), QSize(200, demoFrame.height()));
}

void CalibrationWindowTest::stitchedGridRunsStraightAcrossCameras_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("tolerance");
    // Nearest-neighbour rectification and whole-pixel cut-outs each move an
    // edge by less than a pixel.
    QTest::newRow("corners marked by hand") << false << 2.0;
    // Found on the identity board: the picture must show that board as printed.
    QTest::newRow("corners found") << true << 1.5;
}

// Four simulated cameras in a row: the true grid corners of each camera are
// marked with the mouse and the run gets the true counts, or Find Corners
// proposes them and the run takes its counts as offered; the rendered scene
// must show one grid whose lines meet across every camera border.
void CalibrationWindowTest::stitchedGridRunsStraightAcrossCameras()
{
    QFETCH(bool, found);
    QFETCH(double, tolerance);
    constexpr int cameraTotal = 4;

    // Marked by hand on the plain chessboard, whose lines the picture is scanned for.
    korvid2test::useSimulatedCameras(cameraTotal, korvid2test::SimulatedLayout::Row,
                                     found ? korvid2test::SimulatedBoard::Identity : korvid2test::SimulatedBoard::Plain);
    QMap<QString, QVariant> keys{{"File/Lang", 1}, {"Camera/Mode", 1}, {"File/Type", 2}, {"File/BoardCornersX", 5},
                                 {"File/BoardCornersY", 3}};
    for (int slot = 0; slot < cameraTotal; ++slot) {
        keys[QString("Pos/X%1").arg(slot)] = slot * 2560;
        keys[QString("Pos/Y%1").arg(slot)] = 0;
    }
    writeSettings(keys);
    auto window = std::make_unique<MainWindow>();
    const QSize frame = window->frameSize();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), cameraTotal, 10000);

    Counts counts;
    QList<korvid2test::CalibrationRegion> regions;
    for (int slot = 0; slot < cameraTotal; ++slot) {
        const korvid2test::CalibrationRegion region = korvid2test::calibrationRegion(window->slotDevice(slot));
        QVERIFY(region.xCount > 0 && region.yCount > 0);
        regions << region;
        counts.x << region.xCount;
        counts.y << region.yCount;
        // Bottom-right first: the run puts the corners in order itself.
        for (int k : {3, 0, 2, 1}) {
            if (!found)
                markCorner(*window, QPointF(slot * frame.width() + region.x[k], region.y[k]));
        }
    }
    if (found) {
        action(*window, "actionFind_Corners")->trigger();
        QCOMPARE(statusText(*window), QString("Corners found on every camera by the board's identity: Execute."));
    } else {
        QCOMPARE(statusText(*window), QString("#3: %1 %2 Total:4").arg(regions[3].x[1]).arg(regions[3].y[1]));
    }

    bool dialogShown = false;
    answerCountDialog(prompts,
                      [&counts, found](QDialog& dialog) {
                          if (found)
                              dialog.findChild<QPushButton*>("btnOK")->click();
                          else
                              enterCounts(dialog, counts);
                      },
                      &dialogShown);
    action(*window, "actionExecute")->trigger();
    QVERIFY(dialogShown);
    // A plain board's seams cannot be checked, and the operator is told so.
    if (!found) {
        QCOMPARE(prompts.size(), 1);
        QVERIFY2(prompts[0].contains("unchecked (the board's corners carry no identity)"), qPrintable(prompts[0]));
        prompts.clear();
    }
    QVERIFY(prompts.isEmpty());
    QVERIFY(window->isCalibrationEnabled());
    if (!found) {
        QCOMPARE(storedSetting("File/XCount").toString(), QString("5,3,5,5"));
        QCOMPARE(storedSetting("File/YCount").toString(), QString("2,2,2,2"));
    }
    // The seams, then what was found of the lenses.
    const QStringList seams = statusText(*window).section(QStringLiteral("  "), 0, 0).split(", ");
    QCOMPARE(seams.size(), cameraTotal - 1);
    for (const QString& seam : seams) {
        if (found) {
            const double figure = seam.section(' ', -2, -2).toDouble();
            QVERIFY2(seam.endsWith(" px") && figure <= 1.0, qPrintable(statusText(*window)));
        } else {
            QVERIFY2(seam.contains("unchecked"), qPrintable(statusText(*window)));
        }
    }
    QVERIFY(window->findChild<QLabel*>("lblSeams")->isVisible() || !window->isVisible());

    auto allRectified = [&] {
        for (CameraPicture* picture : pictures(*window)) {
            if (picture->pictureSize().width() >= frame.width())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allRectified(), 10000);
    // Found corners: the run itself has hidden them and joined the pictures.
    if (!found) {
        action(*window, "actionClear")->trigger(); // the corner crosses would hide the grid lines
        QCOMPARE(prompts, QStringList{"Delete all marks and both overlays? Undo brings them back."});
        prompts.clear();
        action(*window, "actionRearrange")->trigger();
    }
    QVERIFY(prompts.isEmpty());
    window->pauseVideo();

    QList<CameraPicture*> shown = pictures(*window);
    std::sort(shown.begin(), shown.end(),
              [](CameraPicture* a, CameraPicture* b) { return a->pos().x() < b->pos().x(); });
    QCOMPARE(shown.first()->pos(), QPointF(0, 0));
    // The snapshot: every picture at full resolution.
    window->saveImageByName("stitched");
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Saved image ") + QDir::current().absoluteFilePath("stitched.png"), 10000);
    const QImage grey = ImageConversion::converted(QImage("stitched.png"), QImage::Format_Grayscale8);
    QVERIFY(!grey.isNull());
    QCOMPARE(QSizeF(grey.size()), SnapshotRenderer::area(*scene(*window)).size());

    if (found) {
        QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
        const IdentityBoard board = IdentityBoard::fromSettings(none);
        const std::optional<ChessboardGrid> shownBoard = board.find(CornerFinder::greyOf(grey));
        QVERIFY(shownBoard);
        const double square = storedSetting("File/PixelsPerMM").toDouble() * board.squareMm;
        int corners = 0;
        const double off = boardcheck::worstOffGrid(*shownBoard, square, corners);
        QVERIFY2(corners > 60 && off <= tolerance,
                 qPrintable(QString("%1 corners, %2 px off a grid of %3 px squares").arg(corners).arg(off).arg(square)));
        return;
    }

    // Every camera is scaled to camera 0's cells; the regions' top edges line up.
    const double cellWidth = (regions[0].x[1] - regions[0].x[0]) / counts.x[0];
    const double cellHeight = (regions[0].y[3] - regions[0].y[0]) / counts.y[0];
    double top = std::floor(regions[0].y[0]);
    for (const korvid2test::CalibrationRegion& region : regions)
        top = std::min(top, std::floor(region.y[0]));
    const int rows = counts.y[0];
    const int bandTop = int(top - cellHeight / 4);
    const int bandBottom = int(top + rows * cellHeight + cellHeight / 4);
    QVERIFY(bandTop >= 0 && bandBottom <= grey.height());
    double worst = 0;

    // Horizontal lines: at the same height on both sides of every border, and
    // in every camera (straight).
    for (int border = 1; border < cameraTotal; ++border) {
        const int x = int(shown[border]->pos().x());
        for (const int side : {x - int(cellWidth / 2), x + int(cellWidth / 2)}) {
            const QList<double> ys = columnTransitions(grey, side, bandTop, bandBottom);
            QCOMPARE(ys.size(), rows + 1);
            for (int r = 0; r <= rows; ++r) {
                const double off = std::abs(ys[r] - (top + r * cellHeight));
                worst = std::max(worst, off);
                QVERIFY2(off <= tolerance, qPrintable(QString("border %1, x %2, line %3: y %4 expected %5")
                                                          .arg(border).arg(side).arg(r).arg(ys[r])
                                                          .arg(top + r * cellHeight)));
            }
        }
    }

    // Vertical lines: one at every cell edge from camera 0's left corner to the
    // last camera's right corner, evenly spaced across every border.
    int columnTotal = 0;
    for (int slot = 0; slot < cameraTotal; ++slot)
        columnTotal += counts.x[slot];
    const double left = regions[0].x[0];
    const int scanLeft = int(left - cellWidth / 4);
    const int scanRight = std::min(grey.width(), int(left + columnTotal * cellWidth + cellWidth / 4));
    for (int r = 0; r < rows; ++r) {
        const int y = int(top + (r + 0.5) * cellHeight);
        const QList<double> xs = rowTransitions(grey, y, scanLeft, scanRight);
        QCOMPARE(xs.size(), columnTotal + 1);
        for (int k = 1; k < xs.size(); ++k) {
            const double off = std::abs(xs[k] - xs[k - 1] - cellWidth);
            worst = std::max(worst, off);
            QVERIFY2(off <= tolerance,
                     qPrintable(QString("row %1: edges at %2 and %3, cell width %4").arg(r).arg(xs[k - 1]).arg(xs[k]).arg(cellWidth)));
        }
    }
    qInfo("cell %.2f x %.2f px, worst edge offset %.2f px (tolerance %.1f)", cellWidth, cellHeight, worst, tolerance);
}

QTEST_MAIN(CalibrationWindowTest)
#include "test_calibration_window.moc"
