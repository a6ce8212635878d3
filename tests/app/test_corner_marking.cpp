// Corners placed through the scene's mouse path and filed by the main window:
// which camera they belong to, the four-per-camera limit, the mark file and Clear.
#include "CoordinatesMark.h"
#include "InteractiveScene.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace windowtest;

class CornerMarkingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cornerIsFiledUnderItsCell_data();
    void cornerIsFiledUnderItsCell();
    void cornerBeforeFirstFrameIsNotFiled();
    void fifthCornerReplacesTheFirst();
    void loadCornerRefillsBothCameras();
    void saveCornerWithoutMarksAsks_data();
    void saveCornerWithoutMarksAsks();
    void clearDetachesCornerRecords();
    void failedSaveSaysWhyAndIsLogged();

private:
    std::unique_ptr<MainWindow> start(int mode, int slotCount = 2, bool feed = true);
    // True when Execute got past its corner check to the grid-count dialog.
    bool executeReachesCountDialog(MainWindow& window);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
    // The dialogs shown, each cancelled.
    QStringList dialogs;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

void CornerMarkingTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir->path()));
    prompts.clear();
    dialogs.clear();
    answer = QMessageBox::Ok;
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             prompts << request.text;
                             return answer;
                         },
                         {},
                         [this](QDialog& dialog) {
                             dialogs << dialog.objectName();
                             dialog.findChild<QPushButton*>("btnCancel")->click();
                         }});
    korvid2test::useSimulatedCameras(0);
}

void CornerMarkingTest::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> CornerMarkingTest::start(int mode, int slotCount, bool feed)
{
    writeSettings({{"Camera/Demo", slotCount}, {"Camera/Mode", mode}, {"File/Width", 1280},
                   {"File/Height", 960}, {"File/Lang", 1}});
    auto window = std::make_unique<MainWindow>();
    if (feed) {
        for (int slot = 0; slot < slotCount; ++slot)
            feedFrame(*window, slot, QSize(32, 24), 20 + slot);
    }
    return window;
}

bool CornerMarkingTest::executeReachesCountDialog(MainWindow& window)
{
    dialogs.clear();
    action(window, "actionExecute")->trigger();
    return dialogs == QStringList{"CalibrateDialog"};
}

void CornerMarkingTest::cornerIsFiledUnderItsCell_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("status");
    QTest::newRow("row, second cell") << 1 << QPointF(1400.5, 300) << "#1: 120.5 300 Total:1";
    QTest::newRow("row, left of the first cell") << 1 << QPointF(-5, -7) << "#0: -5 -7 Total:1";
    QTest::newRow("row, beyond the fourth cell") << 1 << QPointF(5120, 300) << "";
    QTest::newRow("grid, lower right") << 0 << QPointF(1300, 1000) << "#3: 20 40 Total:1";
    QTest::newRow("grid, upper right edge") << 0 << QPointF(1280, 959) << "#1: 0 959 Total:1";
}

void CornerMarkingTest::cornerIsFiledUnderItsCell()
{
    QFETCH(int, mode);
    QFETCH(QPointF, at);
    QFETCH(QString, status);
    auto window = start(mode);
    action(*window, "actionTilt")->trigger();
    const QString before = statusText(*window);
    pressScene(*scene(*window), at);
    QCOMPARE(statusText(*window), status.isEmpty() ? before : status);
    // Filed or not, the mark stays where it was placed.
    QCOMPARE(cornerMarks(*window).size(), 1);
    QCOMPARE(cornerMarks(*window).first()->point(), at);
}

void CornerMarkingTest::cornerBeforeFirstFrameIsNotFiled()
{
    auto window = start(1, 2, false);
    feedFrame(*window, 1, QSize(32, 24), 21); // a picture, but not camera 0's
    action(*window, "actionTilt")->trigger();
    const QString before = statusText(*window);
    pressScene(*scene(*window), QPointF(100, 100));
    QCOMPARE(statusText(*window), before);
    QCOMPARE(cornerMarks(*window).size(), 1);
}

void CornerMarkingTest::fifthCornerReplacesTheFirst()
{
    auto window = start(1);
    const QList<QPointF> points{{10, 10}, {200, 12}, {11, 300}, {205, 310}, {50, 60}};
    for (int i = 0; i < 4; ++i)
        markCorner(*window, points[i]);
    QCOMPARE(statusText(*window), QString("#0: 205 310 Total:4"));
    CoordinatesMark* first = cornerMarks(*window).first();
    QCOMPARE(first->point(), points[0]);

    markCorner(*window, points[4]);
    QCOMPARE(statusText(*window), QString("#0: 50 60 Total:4"));
    const QList<CoordinatesMark*> left = cornerMarks(*window);
    QCOMPARE(left.size(), 4);
    for (CoordinatesMark* corner : left)
        QVERIFY(corner->point() != points[0]);
    auto* interactive = static_cast<InteractiveScene*>(scene(*window));
    QCOMPARE(interactive->marks().size(), 4);
}

void CornerMarkingTest::loadCornerRefillsBothCameras()
{
    {
        auto window = start(1);
        for (const QPointF at : {QPointF(10, 10), QPointF(600, 12), QPointF(12, 400), QPointF(610, 405),
                                 QPointF(1290, 20), QPointF(1900, 22), QPointF(1291, 410), QPointF(1905, 412)})
            markCorner(*window, at);
        action(*window, "actionSave_Corner")->trigger();
    }
    const QList<QByteArray> lines = fileContent("mark0.txt").trimmed().split('\n');
    QCOMPARE(lines.size(), 8);
    for (const QByteArray& line : lines)
        QVERIFY2(line.startsWith("Coordinates"), line.constData());

    // The start files the saved corners, out of view until marking.
    auto window = start(1);
    QCOMPARE(cornerMarks(*window).size(), 8);
    for (const CoordinatesMark* corner : cornerMarks(*window))
        QVERIFY(!corner->isVisible());
    QVERIFY(executeReachesCountDialog(*window));
    prompts.clear();
    action(*window, "actionLoad_Corner")->trigger();
    QCOMPARE(cornerMarks(*window).size(), 8);
    QCOMPARE(statusText(*window), QString("Loaded 8 marks from mark0.txt"));
    QVERIFY(executeReachesCountDialog(*window));
    QVERIFY(prompts.isEmpty());

    // Loading again replaces the corners rather than adding to them, without asking.
    action(*window, "actionLoad_Corner")->trigger();
    QCOMPARE(cornerMarks(*window).size(), 8);
    QCOMPARE(statusText(*window), QString("Loaded 8 marks from mark0.txt"));
    QVERIFY(executeReachesCountDialog(*window));
    QVERIFY(prompts.isEmpty());
}

void CornerMarkingTest::saveCornerWithoutMarksAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Cancel keeps the file") << int(QMessageBox::Cancel) << QByteArray("Line 1 2 3 4\n");
    QTest::newRow("Save empties it") << int(QMessageBox::Save) << QByteArray();
}

void CornerMarkingTest::saveCornerWithoutMarksAsks()
{
    QFETCH(int, button);
    QFETCH(QByteArray, expected);
    {
        QFile file("mark0.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Line 1 2 3 4\n");
    }
    auto window = start(1);
    answer = QMessageBox::StandardButton(button);
    action(*window, "actionSave_Corner")->trigger();
    QCOMPARE(prompts, QStringList{"No marks in the canvas, do you still want to save?"});
    QCOMPARE(fileContent("mark0.txt"), expected);
}

void CornerMarkingTest::clearDetachesCornerRecords()
{
    auto window = start(1);
    for (const QPointF at : {QPointF(10, 10), QPointF(600, 12), QPointF(12, 400), QPointF(610, 405)})
        markCorner(*window, at);
    action(*window, "actionClear")->trigger();
    QVERIFY(cornerMarks(*window).isEmpty());
    for (CameraPicture* picture : pictures(*window))
        QCOMPARE(picture->flags(), QGraphicsItem::ItemIsMovable);

    // The records outlive their marks: a fifth corner drops the oldest record
    // without reaching its deleted mark, and the run refuses the lone new mark.
    markCorner(*window, QPointF(20, 30));
    QCOMPARE(statusText(*window), QString("#0: 20 30 Total:4"));
    QCOMPARE(cornerMarks(*window).size(), 1);
    QVERIFY(!executeReachesCountDialog(*window));
    QCOMPARE(prompts, (QStringList{"Delete all marks and both overlays? Undo brings them back.",
                                   "Please mark 4 corners for each camera first."}));
}

void CornerMarkingTest::failedSaveSaysWhyAndIsLogged()
{
    QVERIFY(QDir().mkdir("mark0.txt"));
    auto window = start(1);
    markCorner(*window, QPointF(10, 10));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Save failed: mark file .*mark0.txt - .+"));
    action(*window, "actionSave_Corner")->trigger();
    const QString status = statusText(*window);
    QVERIFY2(status.startsWith("Could not save the marks to mark0.txt: ") && !status.contains("Unknown error"),
             qPrintable(status));
    QVERIFY(QFileInfo("mark0.txt").isDir());
}

QTEST_MAIN(CornerMarkingTest)
#include "test_corner_marking.moc"
