// The scene: creation modes, grabbing, dragging and nudging corners, the
// Delete key, barcode typing, clearing, and the mark file as a whole.
#include "CoordinatesMark.h"
#include "InteractiveScene.h"
#include "SceneEvents.h"
#include "ItemType.h"
#include "MarkFile.h"
#include "MarkLine.h"
#include "Prompt.h"
#include "TextMark.h"
#include "korvid2_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

const QString everyKind = QStringLiteral(
    "Arc #ff0000 1 1 | 100 100 0 100 100 0\r\n"
    "Circle #ffff00 1 1 | 0 10 10 0 20 10\r\n"
    "Coordinates #0000ff 1 1 | 512.25 300\r\n"
    "Ellipse #ff0000 1 0 30 | 10 20 110 70\r\n"
    "Text #ff0000 1 1 | 0 0 0 0 | 0 f 0 t 1 0 0 0\r\n"
    "HLine #00ff00 1 1 | 0 300\r\n"
    "Line #ff0000 3 1 | 100 100 400 500\r\n"
    "garbage that is no mark\r\n"
    "\r\n"
    "Polygon #00ff00 3 1 3 | 0 0 10 0 0 10 \r\n"
    "Rectangle #0000ff 1 1 0 | 10 20 110 70\r\n"
    "Coordinates #0000ff 1 1 | 900 800\r\n"
    "VLine #00ff00 1 0 | 250 0\r\n");

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestInteractiveScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cornerFollowsMouseAndIsPlaced();
    void placedCornerIsNotDraggedAway();
    void rightPressDeletesPendingCorner();
    void cancelledCornerLeavesNothing();
    void hiddenCornerIsNotGrabbed();
    void pressGrabsNearestCorners();
    void farPressKeepsTheGrab();
    void keysNudgeGrabbedCorner_data();
    void keysNudgeGrabbedCorner();
    void barcodeOverlayPlacedAndTyped();
    void backspaceAndInvisibleKeys();
    void keysWithoutCharacterKeepTheScannedCode_data();
    void keysWithoutCharacterKeepTheScannedCode();
    void keysIgnoredInCreationMode();
    void keyBothNudgesAndTypes();
    void deleteKey();
    void deleteKeyDisabled();
    void clearMarksDeletesOverlays();
    void clearMarksWhileCornerPending();
    void removeCoordinatesMark();
    void dateTimeOverlayTakesSceneFormat();
    void restoreOverlays();
    void saveWritesCornerLine();
    void saveEmptyListTruncates();
    void saveWithoutItemsLeavesFile();
    void saveFailureKeepsOldFile();
    void loadEveryKind();
    void loadReportsCornersBeforeAdding();
    void loadWithoutItemsDoesNothing();
    void loadWhileCornerPending();
    void oversizedFileKeepsWhatItDoesNotLoad();
    void restoreFillsAnEmptyScene();
    void cornerSampleMarksEveryTarget();
    void measurementSampleHoldsEveryKind();
    void sceneSizeStaysPut();

private:
    CoordinatesMark* corner(int index) const;

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<InteractiveScene> scene;
    SceneEvents events{scene};
    QList<Prompt::Request> prompts;
};

void TestInteractiveScene::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
    prompts.clear();
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             prompts << request;
                             return QMessageBox::Ok;
                         },
                         {}});
    scene = std::make_unique<InteractiveScene>(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    scene->addRect(0, 0, 1000, 1000); // stands for the camera pictures
}

void TestInteractiveScene::cleanup()
{
    scene.reset();
    Prompt::clearAnswerer();
    QDir::setCurrent(QDir::tempPath());
    folder.reset();
}






CoordinatesMark* TestInteractiveScene::corner(int index) const
{
    return dynamic_cast<CoordinatesMark*>(scene->marks().value(index));
}

void TestInteractiveScene::cornerFollowsMouseAndIsPlaced()
{
    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    scene->setItemType(ItemType::Coordinates);
    CoordinatesMark* pending = scene->pendingMark();
    QVERIFY(pending);
    QCOMPARE(pending->zValue(), 1000.0);
    QVERIFY(scene->marks().isEmpty());
    scene->setItemType(ItemType::Coordinates);
    QCOMPARE(scene->pendingMark(), pending);

    events.move(QPointF(300, 200), Qt::NoButton);
    QCOMPARE(pending->point(), QPointF(300, 200));
    events.press(QPointF(320.5, 210));

    QCOMPARE(finished.count(), 1);
    const QList<QVariant> arguments = finished.first();
    QCOMPARE(arguments.at(0).toDouble(), 320.5);
    QCOMPARE(arguments.at(1).toDouble(), 210.0);
    QCOMPARE(arguments.at(2).toInt(), int(ItemType::Coordinates));
    QCOMPARE(arguments.at(3).value<Mark*>(), static_cast<Mark*>(pending));
    QCOMPARE(scene->marks(), QList<Mark*>{pending});
    QCOMPARE(scene->itemType(), int(ItemType::Idle));
    QVERIFY(!scene->pendingMark());
    QVERIFY(pending->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(pending->flags() & QGraphicsItem::ItemIsSelectable);
}

void TestInteractiveScene::placedCornerIsNotDraggedAway()
{
    // A shaky click after placing must not shift the drawn cross away from the recorded point.
    scene->setItemType(ItemType::Coordinates);
    CoordinatesMark* placed = scene->pendingMark();
    events.press(QPointF(400, 400));
    events.move(QPointF(403, 402), Qt::LeftButton);
    events.release(QPointF(403, 402));
    QCOMPARE(placed->pos(), QPointF(0, 0));
    QCOMPARE(placed->point(), QPointF(400, 400));
}

void TestInteractiveScene::rightPressDeletesPendingCorner()
{
    QSignalSpy deleted(scene.get(), &InteractiveScene::markDeleted);
    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    scene->setItemType(ItemType::Coordinates);
    Mark* pending = scene->pendingMark();
    events.press(QPointF(10, 10), Qt::RightButton);

    QVERIFY(!scene->pendingMark());
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().at(0).value<Mark*>(), pending);
    QCOMPARE(scene->itemType(), int(ItemType::Coordinates));
    QCOMPARE(scene->items().size(), 1);

    events.press(QPointF(20, 20));
    QCOMPARE(finished.count(), 0);
    QVERIFY(scene->marks().isEmpty());
}

void TestInteractiveScene::cancelledCornerLeavesNothing()
{
    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    scene->setItemType(ItemType::Coordinates);
    scene->cancelPendingCorner();
    QVERIFY(!scene->pendingMark());
    QCOMPARE(scene->itemType(), int(ItemType::Idle));
    QCOMPARE(scene->items().size(), 1);
    events.press(QPointF(20, 20));
    QCOMPARE(finished.count(), 0);
    QVERIFY(scene->marks().isEmpty());
    // Nothing pending: nothing to do, and Clear is no longer held up.
    scene->cancelPendingCorner();
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    scene->clearMarks();
    QVERIFY(scene->marks().isEmpty());
    QVERIFY(prompts.isEmpty());
}

// A corner kept but not shown must not be picked up and nudged unseen.
void TestInteractiveScene::hiddenCornerIsNotGrabbed()
{
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    corner(0)->setVisible(false);
    events.press(QPointF(105, 100));
    QVERIFY(!scene->grabbedMark());
    events.key(Qt::Key_Left);
    QCOMPARE(corner(0)->point(), QPointF(100, 100));
    corner(0)->setVisible(true);
    events.press(QPointF(105, 100));
    QCOMPARE(scene->grabbedMark(), static_cast<Mark*>(corner(0)));
}

void TestInteractiveScene::pressGrabsNearestCorners()
{
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n"
              "Coordinates #0000ff 1 1 | 150 100\n"
              "Coordinates #0000ff 1 1 | 800 800\n"
              "HLine #00ff00 1 1 | 0 110\n");
    QCOMPARE(scene->marks().size(), 4);
    events.press(QPointF(120, 100));

    QVERIFY(corner(0)->isSelected());
    QVERIFY(corner(1)->isSelected());
    QVERIFY(!corner(2)->isSelected());
    QVERIFY(!scene->marks().at(3)->isSelected());
    QCOMPARE(scene->grabbedMark(), static_cast<Mark*>(corner(1)));
    QCOMPARE(corner(2)->flags(), QGraphicsItem::GraphicsItemFlags());

    // 100 pixels away is no longer near.
    events.press(QPointF(250, 100));
    QVERIFY(!corner(1)->isSelected());
    QCOMPARE(scene->grabbedMark(), static_cast<Mark*>(corner(1)));
}

void TestInteractiveScene::farPressKeepsTheGrab()
{
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\nCoordinates #0000ff 1 1 | 700 700\n");
    events.press(QPointF(110, 110));
    QCOMPARE(scene->grabbedMark(), static_cast<Mark*>(corner(0)));

    events.press(QPointF(400, 400));
    QVERIFY(!corner(0)->isSelected());
    QCOMPARE(scene->grabbedMark(), static_cast<Mark*>(corner(0)));
    events.move(QPointF(50, 60), Qt::LeftButton);
    QCOMPARE(corner(0)->point(), QPointF(50, 60));
    events.move(QPointF(90, 90), Qt::NoButton);
    QCOMPARE(corner(0)->point(), QPointF(50, 60));
    QCOMPARE(corner(1)->point(), QPointF(700, 700));

    events.press(QPointF(0, 0), Qt::RightButton);
    QVERIFY(!scene->grabbedMark());
}

void TestInteractiveScene::keysNudgeGrabbedCorner_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPointF>("moved");
    QTest::newRow("left") << int(Qt::Key_Left) << QPointF(-1, 0);
    QTest::newRow("A") << int(Qt::Key_A) << QPointF(-1, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << QPointF(1, 0);
    QTest::newRow("D") << int(Qt::Key_D) << QPointF(1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << QPointF(0, -1);
    QTest::newRow("W") << int(Qt::Key_W) << QPointF(0, -1);
    QTest::newRow("down") << int(Qt::Key_Down) << QPointF(0, 1);
    QTest::newRow("S") << int(Qt::Key_S) << QPointF(0, 1);
    QTest::newRow("other key") << int(Qt::Key_X) << QPointF(0, 0);
}

void TestInteractiveScene::keysNudgeGrabbedCorner()
{
    QFETCH(int, key);
    QFETCH(QPointF, moved);
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    events.press(QPointF(100, 100));
    events.key(key);
    QCOMPARE(corner(0)->point(), QPointF(100, 100) + moved);
}

void TestInteractiveScene::barcodeOverlayPlacedAndTyped()
{
    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    QSignalSpy scanned(scene.get(), &InteractiveScene::scanned);
    scene->setItemType(ItemType::Barcode);
    TextMark* overlay = scene->barcodeMark();
    QVERIFY(overlay);
    QVERIFY(!scene->marks().contains(overlay));
    QVERIFY(overlay->showBarcode);
    events.press(QPointF(50, 500));

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toDouble(), 50.0);
    QCOMPARE(finished.first().at(1).toDouble(), 500.0);
    QCOMPARE(finished.first().at(2).toInt(), int(ItemType::Barcode));
    QCOMPARE(finished.first().at(3).value<Mark*>(), static_cast<Mark*>(overlay));
    QCOMPARE(scene->itemType(), int(ItemType::Idle));
    QCOMPARE(overlay->zValue(), 1000.0);

    events.key(Qt::Key_1, "1");
    events.key(Qt::Key_2, "2");
    events.key(Qt::Key_3, "3");
    QCOMPARE(overlay->barcode, QStringLiteral("123"));
    QCOMPARE(scanned.count(), 0);
    events.key(Qt::Key_Return);
    QCOMPARE(scanned.count(), 1);
    QCOMPARE(scanned.first().at(0).toString(), QStringLiteral("123"));
    QCOMPARE(overlay->barcode, QStringLiteral("123"));
    QCOMPARE(scene->barcodeBuffer(), QString());

    events.key(Qt::Key_4, "4");
    events.key(Qt::Key_Enter);
    QCOMPARE(scanned.last().at(0).toString(), QStringLiteral("4"));

    // Arming again starts a fresh barcode on the same overlay.
    events.key(Qt::Key_5, "5");
    scene->setItemType(ItemType::Barcode);
    QCOMPARE(scene->barcodeMark(), overlay);
    QCOMPARE(overlay->barcode, QString());
    QCOMPARE(scene->barcodeBuffer(), QString());
}

void TestInteractiveScene::backspaceAndInvisibleKeys()
{
    scene->setItemType(ItemType::Barcode);
    events.press(QPointF(50, 500));
    TextMark* overlay = scene->barcodeMark();

    events.key(Qt::Key_Backspace);
    QCOMPARE(scene->barcodeBuffer(), QString());
    QCOMPARE(overlay->barcode, QString());
    events.key(Qt::Key_4, "4");
    events.key(Qt::Key_Escape, "\x1b");
    events.key(Qt::Key_Tab, "\t");
    events.key(Qt::Key_Shift);
    events.key(Qt::Key_5, "5");
    QCOMPARE(scene->barcodeBuffer(), QStringLiteral("45"));
    events.key(Qt::Key_Backspace);
    QCOMPARE(scene->barcodeBuffer(), QStringLiteral("4"));
    QCOMPARE(overlay->barcode, QStringLiteral("4"));
}

void TestInteractiveScene::keysWithoutCharacterKeepTheScannedCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << QString();
    QTest::newRow("Shift") << int(Qt::Key_Shift) << QString();
    QTest::newRow("Alt") << int(Qt::Key_Alt) << QString();
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << QStringLiteral("\x17");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QStringLiteral("\x1b");
    QTest::newRow("F5") << int(Qt::Key_F5) << QString();
}

void TestInteractiveScene::keysWithoutCharacterKeepTheScannedCode()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    scene->setItemType(ItemType::Barcode);
    events.press(QPointF(50, 500));
    TextMark* overlay = scene->barcodeMark();
    events.key(Qt::Key_7, "7");
    events.key(Qt::Key_Return);
    QCOMPARE(overlay->barcode, QStringLiteral("7"));

    events.key(key, text);
    QCOMPARE(overlay->barcode, QStringLiteral("7"));
    QCOMPARE(scene->barcodeBuffer(), QString());
    // Typing goes on from there.
    events.key(Qt::Key_8, "8");
    QCOMPARE(overlay->barcode, QStringLiteral("8"));
}

void TestInteractiveScene::keysIgnoredInCreationMode()
{
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    scene->setItemType(ItemType::Barcode);
    events.press(QPointF(50, 500));
    events.press(QPointF(100, 100));
    QVERIFY(scene->grabbedMark());
    events.key(Qt::Key_1, "1");

    scene->setItemType(ItemType::Coordinates);
    events.key(Qt::Key_W, "w");
    events.key(Qt::Key_Return);
    QCOMPARE(corner(0)->point(), QPointF(100, 100));
    QCOMPARE(scene->barcodeBuffer(), QStringLiteral("1"));

    // Apart from Delete.
    events.key(Qt::Key_Delete);
    QVERIFY(scene->marks().isEmpty());
    QVERIFY(!scene->grabbedMark());
}

void TestInteractiveScene::keyBothNudgesAndTypes()
{
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    scene->setItemType(ItemType::Barcode);
    events.press(QPointF(50, 500));
    events.press(QPointF(100, 100));
    events.key(Qt::Key_W, "w");
    QCOMPARE(corner(0)->point(), QPointF(100, 99));
    QCOMPARE(scene->barcodeBuffer(), QStringLiteral("w"));
}

void TestInteractiveScene::deleteKey()
{
    QSignalSpy deleted(scene.get(), &InteractiveScene::markDeleted);
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n"
              "Coordinates #0000ff 1 1 | 150 100\n"
              "Coordinates #0000ff 1 1 | 800 800\n");
    events.key(Qt::Key_Delete);
    QCOMPARE(scene->marks().size(), 3);

    events.press(QPointF(120, 100));
    Mark* first = scene->marks().at(0);
    Mark* second = scene->marks().at(1);
    events.key(Qt::Key_Delete);
    QCOMPARE(scene->marks().size(), 2);
    QVERIFY(!scene->marks().contains(first));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().at(0).value<Mark*>(), first);
    QCOMPARE(scene->grabbedMark(), second);

    events.key(Qt::Key_Delete);
    QCOMPARE(scene->marks().size(), 1);
    QVERIFY(!scene->grabbedMark());
    events.key(Qt::Key_Up);
    QCOMPARE(corner(0)->point(), QPointF(800, 800));
}

void TestInteractiveScene::deleteKeyDisabled()
{
    scene = std::make_unique<InteractiveScene>(nullptr, InteractiveScene::DeleteKey::Ignored);
    scene->addRect(0, 0, 1000, 1000);
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    events.press(QPointF(100, 100));
    events.key(Qt::Key_Delete);
    QCOMPARE(scene->marks().size(), 1);
}

void TestInteractiveScene::clearMarksDeletesOverlays()
{
    QSignalSpy deleted(scene.get(), &InteractiveScene::markDeleted);
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\nHLine #00ff00 1 1 | 0 300\n");
    events.press(QPointF(100, 100));
    scene->setItemType(ItemType::Barcode);
    scene->setItemType(ItemType::DateTime);
    QVERIFY(scene->barcodeMark());
    QVERIFY(scene->dateTimeMark());

    scene->clearMarks();
    QVERIFY(scene->marks().isEmpty());
    QVERIFY(!scene->grabbedMark());
    QVERIFY(!scene->barcodeMark());
    QVERIFY(!scene->dateTimeMark());
    QCOMPARE(deleted.count(), 4);
    QCOMPARE(scene->items().size(), 1);
    QVERIFY(prompts.isEmpty());
}

void TestInteractiveScene::clearMarksWhileCornerPending()
{
    QWidget window;
    scene = std::make_unique<InteractiveScene>(&window, InteractiveScene::DeleteKey::RemovesSelected);
    scene->addRect(0, 0, 1000, 1000);
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    scene->setItemType(ItemType::Barcode);
    scene->setItemType(ItemType::Coordinates);

    scene->clearMarks();
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.first().kind, Prompt::Kind::Warning);
    QCOMPARE(prompts.first().parent, &window);
    QCOMPARE(prompts.first().title, QStringLiteral("Warning"));
    QCOMPARE(prompts.first().text, QStringLiteral("Please finish the current action first."));
    QCOMPARE(prompts.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(scene->marks().size(), 1);
    QVERIFY(scene->barcodeMark());
    QVERIFY(scene->pendingMark());
    scene.reset();
}

void TestInteractiveScene::removeCoordinatesMark()
{
    QSignalSpy deleted(scene.get(), &InteractiveScene::markDeleted);
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\nCoordinates #0000ff 1 1 | 500 500\n");
    CoordinatesMark* first = corner(0);
    CoordinatesMark* second = corner(1);
    events.press(QPointF(500, 500));

    CoordinatesMark stranger(scene.get());
    scene->removeCoordinatesMark(&stranger);
    scene->removeCoordinatesMark(nullptr);
    QCOMPARE(scene->marks().size(), 2);

    scene->removeCoordinatesMark(first);
    QCOMPARE(scene->marks(), QList<Mark*>{second});
    QCOMPARE(scene->grabbedMark(), static_cast<Mark*>(second));
    scene->removeCoordinatesMark(second);
    QVERIFY(scene->marks().isEmpty());
    QVERIFY(!scene->grabbedMark());
    QCOMPARE(deleted.count(), 2);
}

void TestInteractiveScene::dateTimeOverlayTakesSceneFormat()
{
    scene->setDateTimeFormat("HH:mm");
    scene->setItemType(ItemType::DateTime);
    TextMark* overlay = scene->dateTimeMark();
    QVERIFY(overlay);
    QCOMPARE(overlay->itemType, int(ItemType::DateTime));
    QCOMPARE(overlay->dateTimeFormat, QStringLiteral("HH:mm"));
    QVERIFY(overlay->showDateTime);
    QVERIFY(overlay->flags() & QGraphicsItem::ItemIsMovable);

    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    events.press(QPointF(30, 40));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(2).toInt(), int(ItemType::DateTime));
}

void TestInteractiveScene::restoreOverlays()
{
    const QString barcodeLine = "Text #ff0000 1 1 | 100 900 0 0 | 0 f 0 t 1 0 0 0";
    scene->restoreBarcodeMark(QString());
    QVERIFY(!scene->barcodeMark());
    scene->restoreBarcodeMark("Text too short");
    QVERIFY(!scene->barcodeMark());
    scene->restoreBarcodeMark(barcodeLine);
    TextMark* barcode = scene->barcodeMark();
    QVERIFY(barcode);
    QCOMPARE(barcode->anchor(), QPointF(100, 900));
    QVERIFY(barcode->showBarcode);
    QCOMPARE(barcode->barcode, QStringLiteral("########"));
    QVERIFY(barcode->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(barcode->scene(), scene.get());
    scene->restoreBarcodeMark("Text #ff0000 1 1 | 5 5 0 0 | 0 f 0 t 1 0 0 0");
    QCOMPARE(scene->barcodeMark(), barcode);
    QCOMPARE(barcode->anchor(), QPointF(100, 900));

    scene->setDateTimeFormat("yyyy-MM-dd HH:mm:ss");
    scene->restoreDateTimeMark("Text #ff0000 1 1 | 10 50 0 0 | 1 HH:mm 0  0 0 0 0");
    TextMark* dateTime = scene->dateTimeMark();
    QVERIFY(dateTime);
    QCOMPARE(dateTime->itemType, int(ItemType::DateTime));
    QCOMPARE(dateTime->dateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    scene->setDateTimeFormat("HH");
    scene->restoreDateTimeMark(QString());
    QCOMPARE(scene->dateTimeMark(), dateTime);
    QCOMPARE(dateTime->dateTimeFormat, QStringLiteral("HH"));
}

void TestInteractiveScene::saveWritesCornerLine()
{
    scene->setItemType(ItemType::Coordinates);
    events.press(QPointF(512.25, 300));
    QVERIFY(scene->saveMarks(0));
    QCOMPARE(readFile("mark0.txt"), QByteArray("Coordinates #0000ff 1 1 | 512.25 300\r\n"));
    QVERIFY(scene->saveMarks(3));
    QVERIFY(QFile::exists("mark3.txt"));
}

void TestInteractiveScene::saveEmptyListTruncates()
{
    writeFile("mark0.txt", "Coordinates #0000ff 1 1 | 1 2\r\n");
    scene->setItemType(ItemType::Barcode); // overlays never reach the file
    QVERIFY(scene->saveMarks(0));
    QCOMPARE(readFile("mark0.txt"), QByteArray());
}

void TestInteractiveScene::saveWithoutItemsLeavesFile()
{
    writeFile("mark0.txt", "kept");
    InteractiveScene empty(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    QVERIFY(!empty.saveMarks(0));
    QCOMPARE(readFile("mark0.txt"), QByteArray("kept"));
}

void TestInteractiveScene::saveFailureKeepsOldFile()
{
    QVERIFY(QDir().mkdir("mark0.txt"));
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\n");
    QString error;
    QVERIFY(!scene->saveMarks(0, &error));
    QVERIFY(QFileInfo("mark0.txt").isDir());
    QVERIFY2(!error.isEmpty() && error != "Unknown error", qPrintable(error));
}

void TestInteractiveScene::loadEveryKind()
{
    writeFile(MarkFile::path(0), everyKind.toLatin1());
    events.loadLines("HLine #00ff00 1 1 | 0 1\n");
    scene->setItemType(ItemType::Barcode);
    scene->loadMarks(0);

    QVERIFY(!scene->barcodeMark());
    QStringList lines;
    for (const Mark* mark : scene->marks()) {
        lines << mark->toLine();
        QCOMPARE(mark->scene(), scene.get());
    }
    const QStringList expected = {
        "Arc #ff0000 1 1 | 100 100 0 100 100 0",       "Circle #ffff00 1 1 | 0 10 10 0 20 10",
        "Coordinates #0000ff 1 1 | 512.25 300",        "Ellipse #ff0000 1 0 30 | 10 20 110 70",
        "HLine #00ff00 1 1 | 0 300",                   "Line #ff0000 3 1 | 100 100 400 500",
        "Polygon #00ff00 3 1 3 | 0 0 10 0 0 10 ",      "Rectangle #0000ff 1 1 0 | 10 20 110 70",
        "Coordinates #0000ff 1 1 | 900 800",           "VLine #00ff00 1 0 | 250 0",
    };
    QCOMPARE(lines, expected);

    // Written back, the file holds the marks it was read from.
    QVERIFY(scene->saveMarks(0));
    QCOMPARE(QString::fromLatin1(readFile("mark0.txt")), expected.join("\r\n") + "\r\n");
}

void TestInteractiveScene::loadReportsCornersBeforeAdding()
{
    writeFile("mark0.txt", everyKind.toLatin1());
    QList<QPointF> reported;
    connect(scene.get(), &InteractiveScene::finished, this, [&](double x, double y, int type, Mark* mark) {
        QCOMPARE(type, int(ItemType::Coordinates));
        QVERIFY(dynamic_cast<CoordinatesMark*>(mark));
        QVERIFY(!scene->marks().contains(mark));
        reported << QPointF(x, y);
    });
    scene->loadMarks(0);
    QCOMPARE(reported, (QList<QPointF>{QPointF(512.25, 300), QPointF(900, 800)}));
}

void TestInteractiveScene::loadWithoutItemsDoesNothing()
{
    writeFile("mark0.txt", everyKind.toLatin1());
    InteractiveScene empty(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    empty.loadMarks(0);
    QVERIFY(empty.marks().isEmpty());
    QVERIFY(empty.items().isEmpty());

    QFile::remove("mark0.txt");
    events.loadLines("HLine #00ff00 1 1 | 0 1\n");
    scene->loadMarks(0);
    QVERIFY(scene->marks().isEmpty());
}

void TestInteractiveScene::loadWhileCornerPending()
{
    writeFile("mark0.txt", "HLine #00ff00 1 1 | 0 300\r\n");
    events.loadLines("VLine #00ff00 1 1 | 5 0\n");
    scene->setItemType(ItemType::Coordinates);
    scene->loadMarks(0);
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(scene->marks().size(), 2);
    QVERIFY(scene->pendingMark());
}

// A file of more marks than one file may bring in: the first ones come in,
// and saving writes the rest back untouched after the scene's marks, unless
// the file was replaced since it was read.
void TestInteractiveScene::oversizedFileKeepsWhatItDoesNotLoad()
{
    QByteArray loadedPart;
    QByteArray rest;
    for (int i = 0; i < MarkFile::maxMarks; ++i)
        loadedPart += "HLine #00ff00 1 1 | 0 " + QByteArray::number(i) + "\r\n";
    for (int i = 0; i < 300; ++i)
        rest += "VLine #00ff00 1 1 | " + QByteArray::number(i) + " 0\r\nnot a mark\r\n";
    writeFile("mark0.txt", loadedPart + rest);
    events.loadLines("HLine #00ff00 1 1 | 0 1\n");

    QCOMPARE(scene->loadMarks(0), MarkFile::maxMarks);
    QVERIFY(scene->loadedPartly());
    QCOMPARE(scene->marks().size(), MarkFile::maxMarks);
    QVERIFY(MarkFile::partlyLoadedText("mark0.txt").contains(QString::number(MarkFile::maxMarks)));

    scene->setItemType(ItemType::Coordinates);
    events.press(QPointF(5, 6));
    QVERIFY(scene->saveMarks(0));
    const QByteArray added = "Coordinates #0000ff 1 1 | 5 6\r\n";
    QCOMPARE(readFile("mark0.txt"), loadedPart + added + rest);
    // Saved again, the rest is still carried.
    QVERIFY(scene->saveMarks(0));
    QCOMPARE(readFile("mark0.txt"), loadedPart + added + rest);

    writeFile("mark0.txt", "Line #ff0000 3 1 | 1 2 3 4\r\n");
    QVERIFY(scene->saveMarks(0));
    QCOMPARE(readFile("mark0.txt"), loadedPart + added);

    writeFile("mark0.txt", "Line #ff0000 3 1 | 1 2 3 4\r\n");
    QCOMPARE(scene->loadMarks(0), 1);
    QVERIFY(!scene->loadedPartly());
}

void TestInteractiveScene::restoreFillsAnEmptyScene()
{
    InteractiveScene fresh(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    QCOMPARE(fresh.restoreMarks(0), 0);
    writeFile("mark0.txt", everyKind.toLatin1());
    QCOMPARE(fresh.restoreMarks(0), 10);
    QCOMPARE(fresh.cornerCount(), 2);
    QVERIFY(QDir().mkdir("mark1.txt"));
    QCOMPARE(fresh.restoreMarks(1), -1);
}

// The run folder's corner sample: the four corners of every simulated camera
// on its targets, in the cells of a row, and nothing else, so that Load
// Corner followed by Execute calibrates them.
void TestInteractiveScene::cornerSampleMarksEveryTarget()
{
    korvid2test::useSimulatedCameras(4, korvid2test::SimulatedLayout::Row);
    QFile sample(VISTREL_SAMPLE_CORNERS);
    QVERIFY(sample.open(QIODevice::ReadOnly | QIODevice::Text));
    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    scene->addMarksFrom(sample);

    QCOMPARE(finished.count(), 16);
    QCOMPARE(scene->marks().size(), 16);
    for (int i = 0; i < finished.count(); ++i) {
        const int camera = i / 4;
        const int k = i % 4;
        const korvid2test::CalibrationRegion truth = korvid2test::calibrationRegion(camera);
        QCOMPARE(finished[i].at(0).toDouble(), camera * 2560 + truth.x[k]);
        QCOMPARE(finished[i].at(1).toDouble(), truth.y[k]);
    }
}

void TestInteractiveScene::measurementSampleHoldsEveryKind()
{
    QFile sample(VISTREL_SAMPLE_MEASUREMENTS);
    QVERIFY(sample.open(QIODevice::ReadOnly | QIODevice::Text));
    QSignalSpy finished(scene.get(), &InteractiveScene::finished);
    scene->addMarksFrom(sample);

    QCOMPARE(finished.count(), 0);
    QSet<QString> kinds;
    for (const Mark* mark : scene->marks())
        kinds << MarkLine::parse(mark->toLine()).typeWord();
    QCOMPARE(kinds, (QSet<QString>{"Arc", "Circle", "Ellipse", "HLine", "Line", "Polygon", "Rectangle", "VLine"}));
    QCOMPARE(scene->marks().size(), MarkFile::readLines(*(sample.seek(0), &sample)).size());
}

void TestInteractiveScene::sceneSizeStaysPut()
{
    // The marks that span the scene must not make it grow each time it is measured,
    // also with a picture dragged left of the origin.
    scene = std::make_unique<InteractiveScene>(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    scene->addRect(-100, 0, 1000, 500, QPen(Qt::NoPen));
    events.loadLines("Coordinates #0000ff 1 1 | 100 100\nCircle #ffff00 1 1 | 0 10 10 0 20 10\n");
    const QRectF before = scene->sceneRect();
    for (int i = 0; i < 5; ++i) {
        corner(0)->nudge(1, 0);
        QCOMPARE(scene->sceneRect(), before);
    }
    QCOMPARE(scene->markArea(), QSizeF(900, 500));
    QCOMPARE(corner(0)->boundingRect(), QRectF(0, 0, 900, 500));
}

QTEST_MAIN(TestInteractiveScene)
#include "test_interactive_scene.moc"
