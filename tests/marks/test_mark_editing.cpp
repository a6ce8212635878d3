// The scene's measuring tool, its editor and its history, driven by the
// scene's own mouse and key handlers: how a mark is begun, finished and
// dropped, how handles reshape marks, and that the history never reaches a
// mark that has gone and tells when it deletes one.
#include "BoxMark.h"
#include "CoordinatesMark.h"
#include "InteractiveScene.h"
#include "SceneEvents.h"
#include "ItemType.h"
#include "LineMark.h"
#include "MarkCaption.h"
#include "MarkFile.h"
#include "MarkLine.h"
#include "PolygonMark.h"
#include "Prompt.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

QString linesOf(const QList<Mark*>& marks)
{
    QStringList lines;
    for (const Mark* mark : marks)
        lines << mark->toLine();
    return lines.join('\n');
}

} // namespace

Q_DECLARE_METATYPE(MeasureKind)

class TestMarkEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dragPlacesTwoPointKinds_data();
    void dragPlacesTwoPointKinds();
    void rightPressDropsTheMarkBeingPlaced();
    void polygonClosing_data();
    void polygonClosing();
    void clickOnTheSamePointIsNotASecondPoint();
    void scaleLineIsReportedNotKept();
    void handlesReshape_data();
    void handlesReshape();
    void turnedBoxKeepsItsOtherCorner();
    void pressPicksTheMarkUnderIt();
    void handlesShowOnScreenOnly();
    void nudgesAreOneStep();
    void deleteKeyIsAStepForMeasurementsOnly();
    void historyTellsWhenItDeletesAMark();
    void historySkipsMarksGoneMeanwhile();
    void unitsReachEveryMark();

private:

    std::unique_ptr<InteractiveScene> scene;
    SceneEvents events{scene};
};

void TestMarkEditing::init()
{
    Prompt::setAnswerer({[](const Prompt::Request&) { return QMessageBox::Ok; }, {}});
    scene = std::make_unique<InteractiveScene>(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    scene->addRect(0, 0, 2000, 1500); // stands for the camera pictures
}

void TestMarkEditing::cleanup()
{
    scene.reset();
    Prompt::clearAnswerer();
}








void TestMarkEditing::dragPlacesTwoPointKinds_data()
{
    QTest::addColumn<MeasureKind>("kind");
    QTest::addColumn<QPointF>("releasedAt");
    QTest::addColumn<QString>("line"); // empty: still waiting for its second point
    QTest::newRow("line dragged") << MeasureKind::Line << QPointF(400, 300) << "Line #ff0000 3 1 | 100 100 400 300";
    QTest::newRow("rectangle dragged up") << MeasureKind::Rectangle << QPointF(50, 20)
                                          << "Rectangle #0000ff 1 1 0 | 50 20 100 100";
    QTest::newRow("ellipse dragged") << MeasureKind::Ellipse << QPointF(300, 200)
                                     << "Ellipse #ff0000 1 1 0 | 100 100 300 200";
    QTest::newRow("a shaky click is no drag") << MeasureKind::Line << QPointF(102, 101) << "";
    QTest::newRow("three-point kinds take clicks") << MeasureKind::Circle << QPointF(400, 300) << "";
}

void TestMarkEditing::dragPlacesTwoPointKinds()
{
    QFETCH(MeasureKind, kind);
    QFETCH(QPointF, releasedAt);
    QFETCH(QString, line);
    QSignalSpy toolChanges(scene.get(), &InteractiveScene::measureToolChanged);
    QSignalSpy shown(scene.get(), &InteractiveScene::measurementShown);
    scene->setMeasureTool(kind);
    QCOMPARE(toolChanges.count(), 1);
    QCOMPARE(toolChanges.first().at(0).toInt(), int(kind));

    events.press(QPointF(100, 100));
    events.move((QPointF(100, 100) + releasedAt) / 2, Qt::LeftButton);
    QVERIFY(!shown.isEmpty()); // the measurement follows the pointer
    events.release(releasedAt);
    if (line.isEmpty()) {
        QVERIFY(scene->marks().isEmpty());
        QVERIFY(scene->measuringMark());
        return;
    }
    QCOMPARE(linesOf(scene->marks()), line);
    QVERIFY(!scene->measuringMark());
    QCOMPARE(scene->measureTool(), kind);
    QVERIFY(scene->undoStack()->canUndo());
}

void TestMarkEditing::rightPressDropsTheMarkBeingPlaced()
{
    scene->setMeasureTool(MeasureKind::Circle);
    events.click(QPointF(100, 100));
    events.click(QPointF(200, 50));
    Mark* placing = scene->measuringMark();
    QVERIFY(placing);
    QCOMPARE(placing->scene(), scene.get());
    events.press(QPointF(300, 300), Qt::RightButton);
    QVERIFY(!scene->measuringMark());
    QCOMPARE(scene->measureTool(), MeasureKind::Circle);
    QCOMPARE(scene->items().size(), 1);

    // The tool starts afresh.
    events.click(QPointF(0, 10));
    events.click(QPointF(10, 0));
    events.click(QPointF(20, 10));
    QCOMPARE(linesOf(scene->marks()), QString("Circle #ffff00 1 1 | 0 10 10 0 20 10"));
}

void TestMarkEditing::polygonClosing_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Enter") << 3 << "enter" << true;
    QTest::newRow("double-click on the last point") << 2 << "double-click" << true;
    QTest::newRow("middle button") << 2 << "middle" << true;
    QTest::newRow("Enter with two points") << 2 << "enter" << false;
    QTest::newRow("double-click on the second point") << 1 << "double-click" << false;
}

void TestMarkEditing::polygonClosing()
{
    QFETCH(int, points);
    QFETCH(QString, closing);
    QFETCH(bool, closed);
    const QList<QPointF> corners{{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    scene->setMeasureTool(MeasureKind::Polygon);
    for (int i = 0; i < points; ++i)
        events.click(corners[i]);
    if (closing == "enter")
        events.key(Qt::Key_Return);
    else if (closing == "double-click")
        events.doubleClick(corners[points]);
    else
        events.press(corners[points], Qt::MiddleButton);

    QCOMPARE(scene->marks().size(), closed ? 1 : 0);
    if (!closed)
        return;
    const auto* polygon = dynamic_cast<PolygonMark*>(scene->marks().first());
    QVERIFY(polygon);
    QCOMPARE(polygon->count(), 3);
    QCOMPARE(polygon->area(), 20000.0);
    QCOMPARE(polygon->caption().lines, QStringList{"S:20000.00[pix²]"});
}

void TestMarkEditing::clickOnTheSamePointIsNotASecondPoint()
{
    scene->setMeasureTool(MeasureKind::Line);
    events.click(QPointF(100, 100));
    events.click(QPointF(101, 100)); // within three screen pixels at zoom 1
    QVERIFY(scene->marks().isEmpty());
    events.click(QPointF(100, 110));
    QCOMPARE(linesOf(scene->marks()), QString("Line #ff0000 3 1 | 100 100 100 110"));

    // At a zoom of 4 a screen pixel is a quarter of a scene pixel.
    scene->setZoom(4);
    events.click(QPointF(500, 500));
    events.click(QPointF(501, 500));
    QCOMPARE(scene->marks().size(), 2);
}

void TestMarkEditing::scaleLineIsReportedNotKept()
{
    QSignalSpy drawn(scene.get(), &InteractiveScene::scaleLineDrawn);
    QSignalSpy toolChanges(scene.get(), &InteractiveScene::measureToolChanged);
    scene->setMeasureTool(MeasureKind::ScaleLine);
    events.click(QPointF(100, 100));
    events.click(QPointF(400, 500));
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(drawn.first().at(0).toDouble(), 500.0);
    QVERIFY(scene->marks().isEmpty());
    QVERIFY(!scene->undoStack()->canUndo());
    QCOMPARE(scene->measureTool(), MeasureKind::None);
    QCOMPARE(toolChanges.last().at(0).toInt(), int(MeasureKind::None));
}

void TestMarkEditing::handlesReshape_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("reshaped");
    QTest::newRow("line end") << "Line #ff0000 3 1 | 100 100 400 500" << 1 << QPointF(300, 200)
                              << "Line #ff0000 3 1 | 100 100 300 200";
    QTest::newRow("line end, as its line keeps it") << "Line #ff0000 3 1 | 100 100 400 500" << 1
                                                    << QPointF(300.123456, 200.987654)
                                                    << "Line #ff0000 3 1 | 100 100 300.123 200.988";
    QTest::newRow("horizontal line") << "HLine #00ff00 1 1 | 50 300" << 0 << QPointF(80, 320)
                                     << "HLine #00ff00 1 1 | 80 320";
    QTest::newRow("rectangle corner past the other") << "Rectangle #0000ff 1 1 0 | 100 100 300 200" << 1
                                                     << QPointF(50, 60)
                                                     << "Rectangle #0000ff 1 1 0 | 50 60 100 100";
    QTest::newRow("ellipse keeps its order") << "Ellipse #ff0000 1 1 0 | 100 100 300 200" << 0 << QPointF(400, 250)
                                             << "Ellipse #ff0000 1 1 0 | 400 250 300 200";
    QTest::newRow("circle point") << "Circle #ffff00 1 1 | 0 10 10 0 20 10" << 2 << QPointF(10, 20)
                                  << "Circle #ffff00 1 1 | 0 10 10 0 10 20";
    QTest::newRow("angle vertex") << "Arc #ff0000 1 1 | 100 100 200 100 100 0" << 0 << QPointF(150, 150)
                                  << "Arc #ff0000 1 1 | 150 150 200 100 100 0";
    QTest::newRow("polygon corner") << "Polygon #00ff00 3 1 3 | 0 0 100 0 0 100 " << 2 << QPointF(100, 100)
                                    << "Polygon #00ff00 3 1 3 | 0 0 100 0 100 100 ";
}

void TestMarkEditing::handlesReshape()
{
    QFETCH(QString, line);
    QFETCH(int, handle);
    QFETCH(QPointF, to);
    QFETCH(QString, reshaped);
    events.loadLines(line + "\n");
    Mark* mark = scene->marks().first();
    const QPointF from = mark->handles().at(handle);
    events.click(mark->outline().pointAtPercent(0.5));
    QCOMPARE(scene->selectedMark(), mark);

    events.press(from);
    events.move(to, Qt::LeftButton);
    events.release(to);
    QCOMPARE(mark->toLine(), reshaped);
    // Read back from its line, the mark measures what it measures now.
    const std::unique_ptr<Mark> read = MarkFile::markFromLine(reshaped, scene.get());
    QCOMPARE(read->definingPoints(), mark->definingPoints());
    scene->undoStack()->undo();
    QCOMPARE(mark->toLine(), line);
    scene->undoStack()->redo();
    QCOMPARE(mark->toLine(), reshaped);
}

void TestMarkEditing::turnedBoxKeepsItsOtherCorner()
{
    events.loadLines("Rectangle #0000ff 1 1 30 | 100 100 300 200\n");
    auto* box = static_cast<BoxMark*>(scene->marks().first());
    const QVector<QPointF> before = box->handles();
    box->moveHandle(0, QPointF(50, 120));
    const QVector<QPointF> after = box->handles();
    QVERIFY(QLineF(after[0], QPointF(50, 120)).length() < 1e-9);
    QVERIFY(QLineF(after[1], before[1]).length() < 1e-9);
    QCOMPARE(box->angle, 30.0);
}

void TestMarkEditing::pressPicksTheMarkUnderIt()
{
    events.loadLines("Rectangle #0000ff 1 1 0 | 100 100 300 200\n"
              "Line #ff0000 3 1 | 0 150 400 150\n"
              "Coordinates #0000ff 1 1 | 1000 1000\n");
    Mark* rectangle = scene->marks()[0];
    Mark* line = scene->marks()[1];
    // Where both run, the line lies above.
    events.click(QPointF(100, 150));
    QCOMPARE(scene->selectedMark(), line);
    events.click(QPointF(200, 103));
    QCOMPARE(scene->selectedMark(), rectangle);
    QVERIFY(!line->isSelected());
    // Inside the rectangle, off its outline, nothing is picked.
    events.click(QPointF(200, 130));
    QVERIFY(!scene->selectedMark());
    QVERIFY(!rectangle->isSelected());
    // Corners keep their own grab.
    events.click(QPointF(1040, 1000));
    QVERIFY(!scene->selectedMark());
    QCOMPARE(scene->grabbedMark(), scene->marks()[2]);
    // A press that picks a measurement ends the corner's grab.
    events.click(QPointF(200, 103));
    QVERIFY(!scene->grabbedMark());
}

void TestMarkEditing::handlesShowOnScreenOnly()
{
    events.loadLines("Rectangle #0000ff 1 1 0 | 100 100 300 200\n");
    events.click(QPointF(200, 100));
    QVERIFY(scene->marks().first()->isSelected());
    // A handle is a white square, about the corner, on the screen at any zoom ...
    QGraphicsView view(scene.get());
    view.setFrameShape(QFrame::NoFrame);
    view.resize(400, 300);
    view.setTransform(QTransform::fromScale(0.5, 0.5));
    view.centerOn(QPointF(300, 200));
    const QPoint corner = view.mapFromScene(QPointF(300, 200));
    const QImage screen = view.viewport()->grab().toImage();
    QCOMPARE(screen.pixelColor(corner + QPoint(2, 2)), QColor(Qt::white));
    // ... but no part of a snapshot.
    QImage snapshot(400, 300, QImage::Format_RGB32);
    snapshot.fill(Qt::black);
    {
        QPainter painter(&snapshot);
        scene->render(&painter, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
    }
    QVERIFY(snapshot.pixelColor(302, 202) != QColor(Qt::white));
}

void TestMarkEditing::nudgesAreOneStep()
{
    events.loadLines("Line #ff0000 3 1 | 100 100 400 500\n");
    events.click(QPointF(250, 300));
    for (int i = 0; i < 4; ++i)
        events.key(Qt::Key_Right);
    events.key(Qt::Key_Up);
    QCOMPARE(scene->marks().first()->toLine(), QString("Line #ff0000 3 1 | 104 99 404 499"));
    QCOMPARE(scene->undoStack()->count(), 1);
    scene->undoStack()->undo();
    QCOMPARE(scene->marks().first()->toLine(), QString("Line #ff0000 3 1 | 100 100 400 500"));
}

void TestMarkEditing::deleteKeyIsAStepForMeasurementsOnly()
{
    QSignalSpy deleted(scene.get(), &InteractiveScene::markDeleted);
    events.loadLines("HLine #00ff00 1 1 | 0 300\nLine #ff0000 3 1 | 100 100 400 500\nCoordinates #0000ff 1 1 | 900 900\n");
    events.click(QPointF(250, 300));
    events.key(Qt::Key_Delete);
    QCOMPARE(linesOf(scene->marks()), QString("HLine #00ff00 1 1 | 0 300\nCoordinates #0000ff 1 1 | 900 900"));
    QCOMPARE(deleted.count(), 0); // kept by the history
    scene->undoStack()->undo();
    QCOMPARE(linesOf(scene->marks()), QString("HLine #00ff00 1 1 | 0 300\nLine #ff0000 3 1 | 100 100 400 500\n"
                                              "Coordinates #0000ff 1 1 | 900 900"));

    // A corner goes at once, as before.
    events.click(QPointF(900, 920));
    events.key(Qt::Key_Delete);
    QCOMPARE(scene->marks().size(), 2);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(scene->undoStack()->count(), 1);
}

void TestMarkEditing::historyTellsWhenItDeletesAMark()
{
    QList<Mark*> deleted;
    connect(scene.get(), &InteractiveScene::markDeleted, this, [&deleted](Mark* mark) { deleted << mark; });
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\nLine #ff0000 3 1 | 100 100 400 500\n");
    const QList<Mark*> loaded = scene->marks();
    scene->clearMarksAsStep({}, {});
    QVERIFY(scene->marks().isEmpty());
    QCOMPARE(scene->items().size(), 1);
    scene->undoStack()->undo();
    QCOMPARE(scene->marks(), loaded);
    scene->undoStack()->redo();
    QVERIFY(deleted.isEmpty()); // held, not deleted
    // Once the history lets go of what it holds, the marks are deleted and said to be.
    scene->undoStack()->clear();
    QCOMPARE(deleted, loaded);

    // An undone placement is dropped by the next step.
    scene->setMeasureTool(MeasureKind::HorizontalLine);
    events.click(QPointF(5, 5));
    Mark* first = scene->marks().last();
    scene->undoStack()->undo();
    QVERIFY(scene->marks().isEmpty());
    QCOMPARE(deleted.size(), 2);
    events.click(QPointF(5, 50));
    QCOMPARE(deleted.size(), 3);
    QCOMPARE(deleted.last(), first);
    QCOMPARE(linesOf(scene->marks()), QString("HLine #00ff00 1 1 | 5 50"));
}

void TestMarkEditing::historySkipsMarksGoneMeanwhile()
{
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\nLine #ff0000 3 1 | 100 100 400 500\n");
    auto* corner = dynamic_cast<CoordinatesMark*>(scene->marks().first());
    scene->clearMarksAsStep({}, {});
    scene->undoStack()->undo();
    // The corner goes by a way that keeps no history (a fifth corner on its
    // camera); redoing and undoing the clear leave it alone.
    scene->removeCoordinatesMark(corner);
    scene->undoStack()->redo();
    QVERIFY(scene->marks().isEmpty());
    scene->undoStack()->undo();
    QCOMPARE(linesOf(scene->marks()), QString("Line #ff0000 3 1 | 100 100 400 500"));
}

void TestMarkEditing::unitsReachEveryMark()
{
    events.loadLines("Line #ff0000 3 1 | 100 100 400 500\nPolygon #00ff00 3 1 4 | 0 0 10 0 10 10 0 10 \n");
    scene->setMeasureTool(MeasureKind::Line);
    events.click(QPointF(0, 0));
    events.move(QPointF(30, 40));
    scene->setMeasureUnits(MeasureUnits::from(10, MeasureUnits::Millimetres));
    QCOMPARE(scene->marks()[0]->captionItem()->lines(), QStringList{"50.00[mm]"});
    QCOMPARE(scene->marks()[1]->captionItem()->lines(), QStringList{"S:1.00[mm²]"});
    QCOMPARE(scene->measuringMark()->captionItem()->lines(), QStringList{"5.00[mm]"});
    scene->setMeasureUnits(MeasureUnits::from(10, MeasureUnits::Pixels));
    QCOMPARE(scene->marks()[0]->captionItem()->lines(), QStringList{"500.00[pix]"});
}

QTEST_MAIN(TestMarkEditing)
#include "test_mark_editing.moc"
