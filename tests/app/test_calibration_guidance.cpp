// What makes calibrating quick in the window: Find Corners on the cameras'
// frames, the layout while corners are marked and after a run, the status
// text that names the corner to come, and the magnifier.
#include "CameraPicture.h"
#include "CoordinatesMark.h"
#include "Magnifier.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "SimulatedFrames.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using namespace windowtest;

Q_DECLARE_METATYPE(korvid2test::SimulatedLayout)

namespace {

const QSize demoFrame(320, 240);
const QSize simulatedFrame(2560, 1440);

// Where the camera of `slot` stands, found by the grey value its frames carry.
QPointF positionOf(MainWindow& window, int value) { return pictureOfValue(window, value)->pos(); }

void moveOver(MainWindow& window, const QPointF& scenePoint, Qt::MouseButtons buttons = Qt::NoButton)
{
    QWidget* viewport = view(window)->viewport();
    QMouseEvent move(QEvent::MouseMove, view(window)->mapFromScene(scenePoint), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

Magnifier* magnifierOf(MainWindow& window) { return view(window)->viewport()->findChild<Magnifier*>(); }

// One frame of a simulated camera, fed to the window as its capture thread would.
void feedSimulated(MainWindow& window, int slot, int dev)
{
    CapturedFrame frame;
    frame.slot = slot;
    frame.raw = simframes::grab(dev);
    QVERIFY(!frame.raw.isNull());
    frame.timestamp = nowMs();
    window.process(frame);
}

} // namespace

class CalibrationGuidanceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findCornersMarksTheTargets_data();
    void findCornersMarksTheTargets();
    void cameraWithoutBoardKeepsItsCorners_data();
    void cameraWithoutBoardKeepsItsCorners();
    void runJoinsPicturesAndHidesCorners();
    void sampleCornersCalibrateTheSimulatedCameras();
    void tiltAfterRunFilesClicksByPicture_data();
    void tiltAfterRunFilesClicksByPicture();
    void guidanceNamesTheCornerToCome();
    void guidanceIsTranslated();
    void magnifierFollowsPlacingOnly();

private:
    std::unique_ptr<MainWindow> startDemo(int cameras, int mode);
    // Four corners on each demo camera, the run with counts of 2 x 2.
    void calibrateDemo(MainWindow& window, int cameras, int mode);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
    QStringList dialogs;
    std::function<void(QDialog&)> answerDialog;
};

void CalibrationGuidanceTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir->path()));
    prompts.clear();
    dialogs.clear();
    answerDialog = [](QDialog& dialog) { dialog.findChild<QPushButton*>("btnOK")->click(); };
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             prompts << request.text;
                             return QMessageBox::Ok;
                         },
                         {},
                         [this](QDialog& dialog) {
                             dialogs << dialog.objectName();
                             answerDialog(dialog);
                         }});
}

void CalibrationGuidanceTest::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> CalibrationGuidanceTest::startDemo(int cameras, int mode)
{
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", cameras}, {"Camera/Mode", mode}, {"File/Width", demoFrame.width()},
                   {"File/Height", demoFrame.height()}, {"File/Lang", 1}, {"File/XCount", "2"},
                   {"File/YCount", "2"}});
    auto window = std::make_unique<MainWindow>();
    for (int slot = 0; slot < cameras; ++slot)
        feedFrame(*window, slot, demoFrame, 30 + slot);
    return window;
}

void CalibrationGuidanceTest::calibrateDemo(MainWindow& window, int cameras, int mode)
{
    for (int slot = 0; slot < cameras; ++slot) {
        const QPointF cell = mode != 0 ? QPointF(slot * demoFrame.width(), 0)
                                 : QPointF((slot % 2) * demoFrame.width(), (slot / 2) * demoFrame.height());
        for (const QPointF& corner : {QPointF(40, 30), QPointF(280, 30), QPointF(40, 210), QPointF(280, 210)})
            markCorner(window, cell + corner);
    }
    action(window, "actionExecute")->trigger();
    QVERIFY2(window.isCalibrationEnabled(), qPrintable(prompts.join(" | ")));
    // The demo pictures show no identity board: the run says its seams are unchecked.
    QCOMPARE(prompts.size(), 1);
    QVERIFY2(prompts[0].contains("unchecked"), qPrintable(prompts[0]));
    prompts.clear();
}

void CalibrationGuidanceTest::findCornersMarksTheTargets_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<korvid2test::SimulatedLayout>("layout");
    QTest::addColumn<bool>("identity");
    QTest::newRow("row") << 1 << korvid2test::SimulatedLayout::Row << true;
    QTest::newRow("2 x 2") << 0 << korvid2test::SimulatedLayout::Grid << true;
    QTest::newRow("row, plain chessboard") << 1 << korvid2test::SimulatedLayout::Row << false;
}

// Pictures wherever they stood before: Find Corners puts them in their cells
// and marks four corners on each camera, with their counts for the run. On
// the identity board it asks nothing and every corner is a board
// intersection; on a plain chessboard it asks the board's counts the first
// time only and says that the seams will stay unchecked.
void CalibrationGuidanceTest::findCornersMarksTheTargets()
{
    QFETCH(int, mode);
    QFETCH(korvid2test::SimulatedLayout, layout);
    QFETCH(bool, identity);
    korvid2test::useSimulatedCameras(4, layout,
                                     identity ? korvid2test::SimulatedBoard::Identity : korvid2test::SimulatedBoard::Plain);
    QMap<QString, QVariant> keys{{"File/Lang", 1}, {"Camera/Mode", mode}};
    for (int slot = 0; slot < 4; ++slot) {
        keys[QString("Pos/X%1").arg(slot)] = slot * 700;
        keys[QString("Pos/Y%1").arg(slot)] = slot * 90;
    }
    writeSettings(keys);
    auto window = std::make_unique<MainWindow>();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 4, 10000);

    QSize askedWith;
    answerDialog = [&askedWith](QDialog& dialog) {
        if (auto* across = dialog.findChild<QSpinBox*>("sbCornersAcross"))
            askedWith = QSize(across->value(), dialog.findChild<QSpinBox*>("sbCornersDown")->value());
        dialog.findChild<QPushButton*>("btnOK")->click();
    };
    const QStringList asked = identity ? QStringList() : QStringList{"BoardDialog"};
    action(*window, "actionFind_Corners")->trigger();
    QCOMPARE(dialogs, asked);
    if (identity) {
        QCOMPARE(statusText(*window), QString("Corners found on every camera by the board's identity: Execute."));
    } else {
        QCOMPARE(askedWith, QSize(5, 3));
        QCOMPARE(storedSetting("File/BoardCornersX").toInt(), 5);
        QCOMPARE(storedSetting("File/BoardCornersY").toInt(), 3);
        QCOMPARE(statusText(*window), QString("Corners found on every camera: move any that are off, then Execute. "
                                              "A plain chessboard's corners carry no identity, so the seams will stay "
                                              "unchecked: check them by eye, or print the identity board."));
    }

    action(*window, "actionFind_Corners")->trigger();
    QCOMPARE(dialogs, asked);
    const QList<CoordinatesMark*> marks = cornerMarks(*window);
    QCOMPARE(marks.size(), 16);
    std::array<int, 4> across{}, down{};
    for (int slot = 0; slot < 4; ++slot) {
        const QPointF cell = mode ? QPointF(slot * simulatedFrame.width(), 0)
                                  : QPointF((slot % 2) * simulatedFrame.width(), (slot / 2) * simulatedFrame.height());
        for (CameraPicture* picture : pictures(*window)) {
            if (picture->slot() == slot)
                QCOMPARE(picture->pos(), cell);
        }
        if (!identity)
            continue;
        // The camera's marks on board intersections, spanning its counts.
        QList<QPoint> places;
        for (const CoordinatesMark* m : marks) {
            if (!QRectF(cell, QSizeF(simulatedFrame)).contains(m->point()))
                continue;
            const auto [place, off] = simframes::nearestIntersection(window->slotDevice(slot), m->point() - cell);
            QVERIFY2(off <= 0.5, qPrintable(QString("camera %1: a corner %2 px off the board's lines").arg(slot).arg(off)));
            places << place;
        }
        QCOMPARE(places.size(), 4);
        const auto [left, right] = std::minmax_element(places.begin(), places.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        const auto [top, bottom] = std::minmax_element(places.begin(), places.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        across[slot] = right->x() - left->x();
        down[slot] = bottom->y() - top->y();
    }

    QStringList xShown, yShown;
    answerDialog = [&](QDialog& dialog) {
        for (const char* name : {"leXCount", "leXCount1", "leXCount2", "leXCount3"})
            xShown << dialog.findChild<QLineEdit*>(name)->text();
        for (const char* name : {"leYCount", "leYCount1", "leYCount2", "leYCount3"})
            yShown << dialog.findChild<QLineEdit*>(name)->text();
        dialog.findChild<QPushButton*>("btnCancel")->click();
    };
    action(*window, "actionExecute")->trigger();
    QCOMPARE(xShown.size(), 4);
    if (identity) {
        for (int slot = 0; slot < 4; ++slot) {
            QCOMPARE(xShown[slot], QString::number(across[slot]));
            QCOMPARE(yShown[slot], QString::number(down[slot]));
        }
    }
}

// One camera shows the board, the other a flat grey: the second is named and
// keeps the corners marked on it by hand. On a plain chessboard the first
// gets its proposal; the identity board's corners are chosen for all cameras
// together, so neither gets one.
void CalibrationGuidanceTest::cameraWithoutBoardKeepsItsCorners_data()
{
    QTest::addColumn<bool>("identity");
    QTest::addColumn<QString>("said");
    QTest::newRow("plain chessboard") << false
                                      << "No chessboard found on camera 1: mark its corners by hand. A plain "
                                         "chessboard's corners carry no identity, so the seams will stay unchecked: "
                                         "check them by eye, or print the identity board.";
    QTest::newRow("identity board") << true << "Camera 1 shows too little of the identity board.";
}

void CalibrationGuidanceTest::cameraWithoutBoardKeepsItsCorners()
{
    QFETCH(bool, identity);
    QFETCH(QString, said);
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 2}, {"File/Lang", 1}, {"File/BoardCornersX", 5}, {"File/BoardCornersY", 3}});
    auto window = std::make_unique<MainWindow>();
    // A simulated camera of the window's own, which shows demo pictures.
    korvid2test::useSimulatedCameras(1, korvid2test::SimulatedLayout::Row,
                                     identity ? korvid2test::SimulatedBoard::Identity : korvid2test::SimulatedBoard::Plain);
    korvid2test::setSimulatedFrameRate(std::numeric_limits<double>::infinity());
    CameraInit(0);
    feedSimulated(*window, 0, 0);
    feedFrame(*window, 1, simulatedFrame, 128);
    const QList<QPointF> byHand{{2700, 100}, {2900, 100}, {2700, 300}, {2900, 300}};
    for (const QPointF& corner : byHand)
        markCorner(*window, corner);

    action(*window, "actionFind_Corners")->trigger();
    QCOMPARE(statusText(*window), said);
    QList<QPointF> points;
    for (const CoordinatesMark* mark : cornerMarks(*window))
        points << mark->point();
    QCOMPARE(points.size(), identity ? 4 : 8);
    for (const QPointF& corner : byHand)
        QVERIFY(points.contains(corner));
    for (const QPointF& p : points) {
        if (!byHand.contains(p))
            QVERIFY(simframes::nearestIntersection(0, p).second <= 0.5);
    }
}

// After a run the pictures join as the calibrated Rearrange places them,
// with their positions stored and no restart asked; the corner marks leave
// the view but stay in the scene's list and the mark file until Tilt.
void CalibrationGuidanceTest::runJoinsPicturesAndHidesCorners()
{
    auto window = startDemo(2, 1);
    calibrateDemo(*window, 2, 1);
    QVERIFY(prompts.isEmpty());
    feedFrame(*window, 0, demoFrame, 40);
    feedFrame(*window, 1, demoFrame, 41);

    const CameraPicture* first = pictureOfValue(*window, 40);
    const CameraPicture* second = pictureOfValue(*window, 41);
    QCOMPARE(first->pos(), QPointF(0, 0));
    QCOMPARE(second->pos(), QPointF(first->pictureSize().width(), 0));
    QCOMPARE(storedSetting("Pos/X1").toDouble(), double(first->pictureSize().width()));
    QCOMPARE(storedSetting("Pos/Y1").toDouble(), 0.0);
    QVERIFY(!storedSetting("Camera/Cam0").isValid());
    const QList<CoordinatesMark*> marks = cornerMarks(*window);
    QCOMPARE(marks.size(), 8);
    QVERIFY(std::none_of(marks.begin(), marks.end(), [](const CoordinatesMark* m) { return m->isVisible(); }));
    QCOMPARE(fileContent("mark0.txt").count("Coordinates"), 8);

    action(*window, "actionTilt")->trigger();
    QVERIFY(std::all_of(marks.begin(), marks.end(), [](const CoordinatesMark* m) { return m->isVisible(); }));
    QCOMPARE(positionOf(*window, 41), QPointF(demoFrame.width(), 0));
}

// The README's walk-through: Load Corner with the run folder's sample, then
// Execute with the counts the dialog offers.
void CalibrationGuidanceTest::sampleCornersCalibrateTheSimulatedCameras()
{
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_SAMPLE_CORNERS), "mark0.txt"));
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_SAMPLE_SETTINGS), "setting.ini"));
    QFile::setPermissions("setting.ini", QFile::ReadOwner | QFile::WriteOwner);
    writeSettings({{"File/Lang", 1}});
    korvid2test::useSimulatedCameras(4);
    auto window = std::make_unique<MainWindow>();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 4, 10000);
    action(*window, "actionLoad_Corner")->trigger();
    QCOMPARE(cornerMarks(*window).size(), 16);
    action(*window, "actionExecute")->trigger();
    QVERIFY2(window->isCalibrationEnabled(), qPrintable(prompts.join(" | ")));
    QCOMPARE(storedSetting("File/XCount").toString(), QString("5,3,5,5"));
    const QRegularExpression figure(QStringLiteral("([0-9.]+) px"));
    int seams = 0;
    for (auto it = figure.globalMatch(statusText(*window)); it.hasNext(); ++seams)
        QVERIFY2(it.next().captured(1).toDouble() <= 1.0, qPrintable(statusText(*window)));
    QCOMPARE(seams, 3);
}

void CalibrationGuidanceTest::tiltAfterRunFilesClicksByPicture_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cameras");
    QTest::newRow("row of three") << 1 << 3;
    QTest::newRow("2 x 2") << 0 << 4;
}

// After a run has joined the pictures, Tilt puts each frame back in the cell
// its corners are filed by: a press on a picture goes to that picture's
// camera. Showing the calibration again brings the joined layout back.
void CalibrationGuidanceTest::tiltAfterRunFilesClicksByPicture()
{
    QFETCH(int, mode);
    QFETCH(int, cameras);
    auto window = startDemo(cameras, mode);
    calibrateDemo(*window, cameras, mode);
    QList<QPointF> joined;
    for (int slot = 0; slot < cameras; ++slot)
        joined << positionOf(*window, 30 + slot);

    for (int slot = 0; slot < cameras; ++slot) {
        action(*window, "actionTilt")->trigger();
        const CameraPicture* picture = pictureOfValue(*window, 30 + slot);
        QVERIFY(picture);
        QCOMPARE(picture->pictureSize(), demoFrame);
        pressScene(*scene(*window), picture->sceneBoundingRect().center() + QPointF(0.5, 0.5));
        QVERIFY2(statusText(*window).startsWith(QString("#%1: ").arg(slot)), qPrintable(statusText(*window)));
    }

    action(*window, "actionEnable")->trigger();
    QVERIFY(window->isCalibrationEnabled());
    for (int slot = 0; slot < cameras; ++slot)
        QCOMPARE(positionOf(*window, 30 + slot), joined[slot]);
    const QList<CoordinatesMark*> marks = cornerMarks(*window);
    QVERIFY(std::none_of(marks.begin(), marks.end(), [](const CoordinatesMark* m) { return m->isVisible(); }));
}

void CalibrationGuidanceTest::guidanceNamesTheCornerToCome()
{
    auto window = startDemo(2, 1);
    action(*window, "actionTilt")->trigger();
    moveOver(*window, QPointF(400, 100));
    QCOMPARE(statusText(*window), QString("Camera 1: corner 1 of 4"));
    pressScene(*scene(*window), QPointF(400, 100));
    QCOMPARE(statusText(*window), QString("#1: 80 100 Total:1"));

    action(*window, "actionTilt")->trigger();
    moveOver(*window, QPointF(410, 100));
    QCOMPARE(statusText(*window), QString("Camera 1: corner 2 of 4"));
    moveOver(*window, QPointF(100, 100));
    QCOMPARE(statusText(*window), QString("Camera 0: corner 1 of 4"));
    // Off every camera's cell: the first camera still short of corners.
    moveOver(*window, QPointF(300, 5000));
    QCOMPARE(statusText(*window), QString("Camera 0: corner 1 of 4"));
}

void CalibrationGuidanceTest::guidanceIsTranslated()
{
    QVERIFY(QDir().mkpath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_QM_FILE), "lang/orvalo_zh_CN.qm"));
    korvid2test::useSimulatedCameras(0);
    writeSettings({{"Camera/Demo", 2}, {"File/Width", demoFrame.width()}, {"File/Height", demoFrame.height()},
                   {"File/Lang", 2}});
    auto window = std::make_unique<MainWindow>();
    for (int slot = 0; slot < 2; ++slot)
        feedFrame(*window, slot, demoFrame, 30 + slot);
    action(*window, "actionTilt")->trigger();
    moveOver(*window, QPointF(400, 100));
    QCOMPARE(statusText(*window), QString::fromUtf8("相机 1：第 1 个角点（共 4 个）"));
    window->switchlanguage();
    moveOver(*window, QPointF(410, 100));
    QCOMPARE(statusText(*window), QString("Camera 1: corner 1 of 4"));
}

// Shown while a corner waits for its press or is dragged, over the frame's
// pixels, and nowhere else.
void CalibrationGuidanceTest::magnifierFollowsPlacingOnly()
{
    auto window = startDemo(2, 1);
    Magnifier* magnifier = magnifierOf(*window);
    QVERIFY(magnifier);
    moveOver(*window, QPointF(100, 100));
    QVERIFY(magnifier->isHidden());

    action(*window, "actionTilt")->trigger();
    moveOver(*window, QPointF(100, 100));
    QVERIFY(!magnifier->isHidden());
    moveOver(*window, QPointF(100, 3000)); // below the pictures
    QVERIFY(magnifier->isHidden());
    moveOver(*window, QPointF(420, 120));
    QVERIFY(!magnifier->isHidden());
    pressScene(*scene(*window), QPointF(420, 120));
    moveOver(*window, QPointF(430, 130));
    QVERIFY(magnifier->isHidden());

    // Dragging the placed corner shows it again.
    pressScene(*scene(*window), QPointF(425, 125));
    moveOver(*window, QPointF(428, 126), Qt::LeftButton);
    QVERIFY(!magnifier->isHidden());
    moveOver(*window, QPointF(428, 126));
    QVERIFY(magnifier->isHidden());
}

QTEST_MAIN(CalibrationGuidanceTest)
#include "test_calibration_guidance.moc"
