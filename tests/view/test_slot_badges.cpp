// The slots' badges over the live view: where they are drawn, that they keep
// their size on the screen, and that a snapshot of the scene never shows them.
#include "LiveView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

const QSize pictureSize(640, 480);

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
    void badgeSitsAtItsPicturesCorner();
    void sizeStaysOnTheScreen_data();
    void sizeStaysOnTheScreen();
    void badgeFollowsItsPicture();
    void scrolledPictureKeepsItsBadgeInSight();
    void noBadgeWithoutPicture();
    void snapshotOfTheSceneHasNoBadge();
    void clearedBadgeIsGone();

private:
    QImage shownView();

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

void SlotBadgesTest::badgeSitsAtItsPicturesCorner()
{
    QCOMPARE(badgePixels(shownView()), 0);
    view->setBadge(1, SlotBadge::State::NoSignal);
    QCOMPARE(view->badge(1).text(), QString("No signal"));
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
    QTest::newRow("quarter") << 0.25;
    QTest::newRow("double") << 2.0;
}

void SlotBadgesTest::sizeStaysOnTheScreen()
{
    QFETCH(double, zoom);
    view->setBadge(0, SlotBadge::State::NoSignal);
    const QSizeF before = view->badgeBox(0).size();
    view->resetTransform();
    view->scale(zoom, zoom);
    view->centerOn(pictures[0]);
    QCOMPARE(view->badgeBox(0).size(), before);
    const QRectF box = view->badgeBox(0);
    QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
}

void SlotBadgesTest::badgeFollowsItsPicture()
{
    view->setBadge(0, SlotBadge::State::NoSignal);
    const QRectF before = view->badgeBox(0);
    pictures[0]->moveBy(100, 60); // a dragged picture
    QCoreApplication::processEvents();
    const QRectF box = view->badgeBox(0);
    const QRectF picture = view->viewportTransform().mapRect(pictures[0]->sceneBoundingRect());
    QVERIFY(box.topLeft() != before.topLeft());
    QVERIFY(QLineF(box.topLeft(), picture.topLeft()).length() < 20);
    QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
}

void SlotBadgesTest::scrolledPictureKeepsItsBadgeInSight()
{
    view->setBadge(0, SlotBadge::State::NoSignal);
    view->resetTransform();
    view->scale(2, 2);
    view->centerOn(pictures[0]->sceneBoundingRect().center());
    // The picture's own corner is far off the screen; the badge is at the visible corner.
    const QRectF box = view->badgeBox(0);
    QVERIFY(QRectF(view->viewport()->rect()).contains(box));
    QVERIFY(badgePixels(shownView().copy(box.toAlignedRect())) > box.width() * box.height() / 3);
}

void SlotBadgesTest::noBadgeWithoutPicture()
{
    view->setBadge(3, SlotBadge::State::NoSignal);
    QVERIFY(view->badgeBox(3).isEmpty());
    QCOMPARE(badgePixels(shownView()), 0);
}

void SlotBadgesTest::snapshotOfTheSceneHasNoBadge()
{
    view->setBadge(0, SlotBadge::State::NoSignal);
    view->setBadge(1, SlotBadge::State::NoSignal);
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
    view->setBadge(0, SlotBadge::State::NoSignal);
    QVERIFY(badgePixels(shownView()) > 0);
    view->clearBadge(0);
    QVERIFY(!view->badge(0).isShown());
    QCOMPARE(badgePixels(shownView()), 0);
}

QTEST_MAIN(SlotBadgesTest)
#include "test_slot_badges.moc"
