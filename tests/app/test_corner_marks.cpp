// The ids by which calibration knows the placed corners, against the scene's
// corner marks: found while the mark lives, where it lies now, nothing once
// it is gone.
#include "CoordinatesMark.h"
#include "CornerMarks.h"
#include "InteractiveScene.h"

#include <QBuffer>
#include <QtTest>

class CornerMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void idsFindTheirMarksWhileTheyLive();
};

void CornerMarksTest::idsFindTheirMarksWhileTheyLive()
{
    InteractiveScene scene(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    QByteArray lines("Coordinates #0000ff 1 1 | 512.25 300\n"
                     "Line #ff0000 3 1 | 100 100 400 500\n"
                     "Coordinates #0000ff 1 1 | 20 30\n");
    QBuffer file(&lines);
    QVERIFY(file.open(QIODevice::ReadOnly));
    scene.addMarksFrom(file);
    QCOMPARE(scene.marks().size(), 3);
    auto* corner = dynamic_cast<CoordinatesMark*>(scene.marks()[0]);
    QVERIFY(corner);
    const CornerId id = CornerMarks::idOf(corner);
    QVERIFY(id != noCorner);
    QVERIFY(id != CornerMarks::idOf(scene.marks()[2]));

    const CornerPlaces places = CornerMarks::placesIn(scene);
    QCOMPARE(CornerMarks::markOf(scene, id), corner);
    QCOMPARE(places(id), std::optional<QPointF>(QPointF(512.25, 300)));
    corner->setPoint({600, 310});
    QCOMPARE(places(id), std::optional<QPointF>(QPointF(600, 310)));

    // A mark that is no corner, and no mark at all.
    QCOMPARE(CornerMarks::markOf(scene, CornerMarks::idOf(scene.marks()[1])), nullptr);
    QCOMPARE(CornerMarks::markOf(scene, noCorner), nullptr);

    scene.removeCoordinatesMark(corner);
    QCOMPARE(scene.marks().size(), 2);
    QCOMPARE(CornerMarks::markOf(scene, id), nullptr);
    QCOMPARE(places(id), std::nullopt);

    // A corner placed afterwards, wherever it lives, is not taken for the one gone.
    QByteArray again("Coordinates #0000ff 1 1 | 512.25 300\n");
    QBuffer second(&again);
    QVERIFY(second.open(QIODevice::ReadOnly));
    scene.addMarksFrom(second);
    QCOMPARE(scene.marks().size(), 3);
    QVERIFY(CornerMarks::idOf(scene.marks().last()) != id);
    QCOMPARE(CornerMarks::markOf(scene, id), nullptr);
}

QTEST_MAIN(CornerMarksTest)
#include "test_corner_marks.moc"
