// The slots' badges over the live view: what they say in each state, where
// they are drawn, that they keep their size on the screen, and that a
// snapshot of the scene never shows them.
#include "LiveView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(SlotBadge::Facts)

namespace {

const QSize pictureSize(640, 480);

SlotBadge lostBadge(int slot)
{
    SlotBadge::Facts facts;
    facts.slot = slot;
    facts.serial = QStringLiteral("KS2560A0002");
    facts.lost = true;
    return SlotBadge::of(facts);
}

// Pixels of the badge's red among the grey pictures.
int badgePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return count;
}

} // namespace

class SlotBadgesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void badgeSaysTheSlotsState_data();
    void badgeSaysTheSlotsState();
    void badgeSitsAtItsPicturesCorner();
    void sizeStaysOnTheScreen_data();
    void sizeStaysOnTheScreen();
    void badgeShrinksIntoASmallPicture();
    void badgeFollowsItsPicture();
    void badgeKeepsClearOfMarkLabels_data();
    void badgeKeepsClearOfMarkLabels();
    void badgeMovedByALabelLeavesNothingBehind();
    void scrolledPictureKeepsItsBadgeInSight();
    void badgeStaysOnItsOwnPicture();
    void scrollingLeavesNoOldBadgeBehind_data();
    void scrollingLeavesNoOldBadgeBehind();
    void noBadgeWithoutPicture();
    void snapshotOfTheSceneHasNoBadge();
    void clearedBadgeIsGone();
    void changedBadgeIsRedrawn();

private:
    QImage shownView();
    QImage onScreenView();

    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<LiveView> view;
    QList<QGraphicsPixmapItem*> pictures;
};

void SlotBadgesTest::init()
{
    scene = std::make_unique<QGraphicsScene>();
    pictures.clear();
    for (int slot = 0; slot < 2; ++slot) {
        QPixmap grey(pictureSize);
        grey.fill(QColor(128, 128, 128));
        pictures << scene->addPixmap(grey);
        pictures.last()->setPos(slot * pictureSize.width(), 0);
    }
    view = std::make_unique<LiveView>();
    view->setScene(scene.get());
    view->resize(700, 300);
    view->scale(0.5, 0.5);
    view->setPictureLocator([this](int slot) {
        return slot < pictures.size() ? pictures[slot]->sceneBoundingRect() : QRectF();
    });
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

QImage SlotBadgesTest::shownView() { return view->viewport()->grab().toImage(); }

// What the screen shows, as the view drew it bit by bit: grab() would draw
// the view anew and hide what a partial update left behind.
QImage SlotBadgesTest::onScreenView()
{
    QTest::qWait(50);
    const QImage onScreen = view->screen()->grabWindow(view->winId()).toImage();
    const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
    return onScreen.copy(QRect(origin, view->viewport()->size()));
}

void SlotBadgesTest::badgeSaysTheSlotsState_data()
{
    QTest::addColumn<SlotBadge::Facts>("facts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const auto facts = [](bool lost, bool paused, bool frozen, bool trigger, bool demo) {
        SlotBadge::Facts made;
        made.slot = 2;
        made.serial = demo ? QString() : QStringLiteral("KS2560A0003");
        made.rate = 24.96f;
        made.lost = lost;
        made.paused = paused;
        made.frozen = frozen;
        made.waitingForTrigger = trigger;
        made.demo = demo;
        return made;
    };
    const auto row = [](const char* name, const SlotBadge::Facts& facts, const char* text, SlotBadge::State state) {
        QTest::newRow(name) << facts << QString::fromUtf8(text) << int(state);
    };
    row("live", facts(false, false, false, false, false), "Cam2 KS2560A0003 · 25.0 fps", SlotBadge::State::Live);
    row("paused", facts(false, true, false, false, false), "Cam2 KS2560A0003 · Paused", SlotBadge::State::Paused);
    row("frozen", facts(false, false, true, false, false), "Cam2 KS2560A0003 · Frozen", SlotBadge::State::Frozen);
    row("snap mode", facts(false, false, false, true, false), "Cam2 KS2560A0003 · Waiting for trigger · 25.0 fps",
        SlotBadge::State::WaitingForTrigger);
    row("no signal", facts(true, false, false, false, false), "Cam2 KS2560A0003 · No signal",
        SlotBadge::State::NoSignal);
    row("demo", facts(false, false, false, false, true), "Cam2 · Demo · 25.0 fps", SlotBadge::State::Demo);
    row("lost and paused: the loss first", facts(true, true, false, false, false),
        "Cam2 KS2560A0003 · No signal · Paused", SlotBadge::State::NoSignal);
    row("paused demo", facts(false, true, false, false, true), "Cam2 · Paused · Demo", SlotBadge::State::Paused);
}

void SlotBadgesTest::badgeSaysTheSlotsState()
{
    QFETCH(SlotBadge::Facts, facts);
    QFETCH(QString, text);
    QFETCH(int, state);
    const SlotBadge badge = SlotBadge::of(facts);
    QVERIFY(badge.isShown());
    QCOMPARE(badge.text(), text);
    QCOMPARE(int(badge.state()), state);
    QVERIFY(badge.has(SlotBadge::State(state)));
    // Each state has its own colour, so that it is told apart at a glance.
    for (SlotBadge::State other : {SlotBadge::State::NoSignal, SlotBadge::State::Paused, SlotBadge::State::Frozen,
                                   SlotBadge::State::WaitingForTrigger, SlotBadge::State::Demo,
                                   SlotBadge::State::Live}) {
        if (other != badge.state())
            QVERIFY(SlotBadge::background(other) != SlotBadge::background(badge.state()));
    }
}

void SlotBadgesTest::badgeSitsAtItsPicturesCorner()
{
    QCOMPARE(badgePixels(shownView()), 0);
    view->setBadge(1, lostBadge(1));
    QCOMPARE(view->badge(1).text(), QString::fromUtf8("Cam1 KS2560A0002 · No signal"));
    const QRectF box = view->badgeBox(1);
    const QRectF picture = view->viewportTransform().mapRect(pictures[1]->sceneBoundingRect());
    QVERIFY(picture.contains(box));
    QVERIFY(QLineF(box.topLeft(), picture.topLeft()).length() < 20);
    QVERIFY(view->badgeBox(0).isEmpty());

    const QImage shown = shownView();
    QVERIFY(badgePixels(shown.copy(box.toAlignedRect())) > box.width() * box.height() / 3);
    QCOMPARE(badgePixels(shown.copy(picture.toAlignedRect())), badgePixels(shown));
}

void SlotBadgesTest::sizeStaysOnTheScreen_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("half") << 0.5;
    QTest::newRow("double") << 2.0;
}

void SlotBadgesTest::sizeStaysOnTheScreen()
{
    QFETCH(double, zoom);
    view->setBadge(0, lostBadge(0));
    const QSizeF before = view->badgeBox(0).size();
    view->resetTransform();
    view->scale(zoom, zoom);
    view->centerOn(pictures[0]);
    QCOMPARE(view->badgeBox(0).size(), before);
    const QRectF box = view->badgeBox(0);
    QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
}

// A small window: the picture is narrower on the screen than its badge.
void SlotBadgesTest::badgeShrinksIntoASmallPicture()
{
    view->setBadge(0, lostBadge(0));
    view->setBadge(1, lostBadge(1));
    const QSizeF full = view->badgeBox(0).size();
    view->resetTransform();
    view->scale(0.25, 0.25);
    view->centerOn(pictures[0]);
    for (int slot = 0; slot < 2; ++slot) {
        const QRectF picture = view->viewportTransform().mapRect(pictures[slot]->sceneBoundingRect());
        const QRectF box = view->badgeBox(slot);
        QVERIFY2(picture.contains(box), qPrintable(QString("%1 in %2").arg(box.width()).arg(picture.width())));
        QVERIFY(box.width() < full.width());
        QCOMPARE(box.width() / box.height(), full.width() / full.height());
        QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
    }
    QVERIFY(!view->badgeBox(0).intersects(view->badgeBox(1)));
}

void SlotBadgesTest::badgeFollowsItsPicture()
{
    view->setBadge(0, lostBadge(0));
    const QRectF before = view->badgeBox(0);
    pictures[0]->moveBy(100, 60); // a dragged picture
    QCoreApplication::processEvents();
    const QRectF box = view->badgeBox(0);
    const QRectF picture = view->viewportTransform().mapRect(pictures[0]->sceneBoundingRect());
    QVERIFY(box.topLeft() != before.topLeft());
    QVERIFY(QLineF(box.topLeft(), picture.topLeft()).length() < 20);
    QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
}

// Labels stand on the picture's corners (0 top-left, 1 top-right, 2
// bottom-left, 3 bottom-right); the badge takes the first corner left free.
void SlotBadgesTest::badgeKeepsClearOfMarkLabels_data()
{
    QTest::addColumn<QList<int>>("labelledCorners");
    QTest::addColumn<int>("badgeCorner");
    QTest::newRow("no label") << QList<int>() << 0;
    QTest::newRow("label at the badge's corner") << QList<int>{0} << 1;
    QTest::newRow("labels along the top") << QList<int>{0, 1} << 2;
    QTest::newRow("only the bottom right free") << QList<int>{0, 1, 2} << 3;
    QTest::newRow("label elsewhere") << QList<int>{3} << 0;
    QTest::newRow("no corner free") << QList<int>{0, 1, 2, 3} << 0;
}

void SlotBadgesTest::badgeKeepsClearOfMarkLabels()
{
    QFETCH(QList<int>, labelledCorners);
    QFETCH(int, badgeCorner);
    // Both pictures whole on the screen, each wider than two badges.
    view->resize(1400, 600);
    view->resetTransform();
    const QRectF picture = pictures[1]->sceneBoundingRect();
    const QPointF corners[] = {picture.topLeft(), picture.topRight() - QPointF(60, 0),
                               picture.bottomLeft() - QPointF(0, 40), picture.bottomRight() - QPointF(60, 40)};
    for (int corner : labelledCorners) {
        // A label as marks draw theirs: at a fixed size on the screen.
        auto* label = scene->addSimpleText(QStringLiteral("12.5 mm"));
        label->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        label->setPos(corners[corner] + QPointF(4, 4));
    }
    view->setBadge(1, lostBadge(1));

    const QRectF box = view->badgeBox(1);
    const QRectF onScreen = view->viewportTransform().mapRect(picture);
    QVERIFY(onScreen.contains(box));
    const QPointF screenCorners[] = {onScreen.topLeft(), onScreen.topRight(), onScreen.bottomLeft(),
                                     onScreen.bottomRight()};
    const QPointF boxCorners[] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    QVERIFY2(QLineF(boxCorners[badgeCorner], screenCorners[badgeCorner]).length() < 20,
             qPrintable(QStringLiteral("badge at %1,%2").arg(box.x()).arg(box.y())));
}

void SlotBadgesTest::badgeMovedByALabelLeavesNothingBehind()
{
    view->resize(1400, 600);
    view->resetTransform();
    view->setBadge(1, lostBadge(1));
    QVERIFY(badgePixels(onScreenView()) > 0);
    const QRectF before = view->badgeBox(1);

    auto* label = scene->addSimpleText(QStringLiteral("12.5 mm"));
    label->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    label->setPos(pictures[1]->sceneBoundingRect().topLeft() + QPointF(4, 4));
    const QImage shown = onScreenView();

    QVERIFY(view->badgeBox(1) != before);
    QCOMPARE(badgePixels(shown.copy(before.toAlignedRect())), 0);
    QVERIFY(badgePixels(shown.copy(view->badgeBox(1).toAlignedRect())) > 0);
}

void SlotBadgesTest::scrolledPictureKeepsItsBadgeInSight()
{
    view->setBadge(0, lostBadge(0));
    view->resetTransform();
    view->scale(2, 2);
    view->centerOn(pictures[0]->sceneBoundingRect().center());
    // The picture's own corner is far off the screen; the badge is at the visible corner.
    const QRectF box = view->badgeBox(0);
    QVERIFY(QRectF(view->viewport()->rect()).contains(box));
    QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
}

void SlotBadgesTest::badgeStaysOnItsOwnPicture()
{
    view->setBadge(0, lostBadge(0));
    view->resetTransform();
    // Only a sliver of the first picture stays in sight, narrower than its badge.
    view->centerOn(pictureSize.width() + view->viewport()->width() / 2 - 40, pictureSize.height() / 2);
    const QRectF first = view->viewportTransform().mapRect(pictures[0]->sceneBoundingRect());
    const QRectF second = view->viewportTransform().mapRect(pictures[1]->sceneBoundingRect());
    QVERIFY(first.right() > 0 && first.right() < view->badgeBox(0).right());
    const QImage shown = shownView();
    QVERIFY(badgePixels(shown) > 0);
    QCOMPARE(badgePixels(shown.copy(second.toAlignedRect().intersected(shown.rect()))), 0);
}

void SlotBadgesTest::scrollingLeavesNoOldBadgeBehind_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("down") << QPoint(0, 37);
    QTest::newRow("right") << QPoint(53, 0);
    QTest::newRow("both") << QPoint(-21, 29);
}

void SlotBadgesTest::scrollingLeavesNoOldBadgeBehind()
{
    QFETCH(QPoint, scroll);
    view->setBadge(0, lostBadge(0));
    view->resetTransform();
    view->scale(2, 2);
    view->centerOn(pictures[0]->sceneBoundingRect().center());
    QCoreApplication::processEvents();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + scroll.x());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + scroll.y());
    QTRY_VERIFY(view->viewport()->visibleRegion().boundingRect().isValid());
    const QImage shown = onScreenView();
    const QRect box = view->badgeBox(0).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage outside = shown;
    QPainter blank(&outside);
    blank.fillRect(box, Qt::gray);
    blank.end();
    QVERIFY(badgePixels(shown.copy(box)) > box.width() * box.height() / 3);
    QCOMPARE(badgePixels(outside), 0);
}

void SlotBadgesTest::noBadgeWithoutPicture()
{
    view->setBadge(3, lostBadge(3));
    QVERIFY(view->badgeBox(3).isEmpty());
    QCOMPARE(badgePixels(shownView()), 0);
}

void SlotBadgesTest::snapshotOfTheSceneHasNoBadge()
{
    view->setBadge(0, lostBadge(0));
    view->setBadge(1, lostBadge(1));
    QVERIFY(badgePixels(shownView()) > 0);
    QImage snapshot(scene->sceneRect().size().toSize(), QImage::Format_RGB32);
    snapshot.fill(Qt::black);
    QPainter painter(&snapshot);
    scene->render(&painter);
    painter.end();
    QCOMPARE(badgePixels(snapshot), 0);
}

void SlotBadgesTest::clearedBadgeIsGone()
{
    view->setBadge(0, lostBadge(0));
    QVERIFY(badgePixels(shownView()) > 0);
    view->setBadge(0, SlotBadge());
    QVERIFY(!view->badge(0).isShown());
    QCOMPARE(badgePixels(shownView()), 0);
}

void SlotBadgesTest::changedBadgeIsRedrawn()
{
    view->setBadge(1, lostBadge(1));
    QVERIFY(badgePixels(onScreenView()) > 0);
    SlotBadge::Facts live;
    live.slot = 1;
    live.serial = QStringLiteral("KS2560A0002");
    live.rate = 25;
    view->setBadge(1, SlotBadge::of(live));
    QCOMPARE(badgePixels(onScreenView()), 0);
    view->setBadge(1, lostBadge(1));
    QVERIFY(badgePixels(onScreenView()) > 0);
}

QTEST_MAIN(SlotBadgesTest)
#include "test_slot_badges.moc"
