// The live view fills its background only where no opaque picture covers
// it: whatever pictures do (update, move, fade, hide), showing all or only a
// part of themselves, the screen must show what Qt's own view of the same scene
// shows, at scales that put the pictures' edges between pixels.
#include "CameraPicture.h"
#include "LiveView.h"

#include <QGraphicsScene>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

const QSize pictureSize(400, 300);

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class LiveViewBackgroundTest : public QObject
{
    Q_OBJECT

private slots:
    void screenShowsTheScene_data();
    void screenShowsTheScene();

private:
    // What the screen shows, as the view drew it bit by bit: grab() would
    // draw the view anew and hide what a partial update left behind.
    static QImage onScreen(QGraphicsView& view);
};

QImage LiveViewBackgroundTest::onScreen(QGraphicsView& view)
{
    QTest::qWait(50);
    const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
    const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
    return shown.copy(QRect(origin, view.viewport()->size())).convertToFormat(QImage::Format_RGB32);
}

void LiveViewBackgroundTest::screenShowsTheScene_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("shownPart");
    const QRect whole(QPoint(), pictureSize);
    const QRect part(57, 23, 177, 149);
    for (const double scale : {0.5, 0.37, 1.3}) {
        for (const char* change : {"updated", "moved", "faded", "hidden"}) {
            for (const QRect& shown : {whole, part}) {
                QTest::newRow(qPrintable(QString("%1 at %2%3").arg(change).arg(scale).arg(shown == part ? ", part shown" : "")))
                    << QString(change) << scale << shown;
            }
        }
    }
}

void LiveViewBackgroundTest::screenShowsTheScene()
{
    QFETCH(QString, change);
    QFETCH(double, scale);
    QFETCH(QRect, shownPart);
    QGraphicsScene scene;
    CameraPicture* pictures[2];
    for (int slot = 0; slot < 2; ++slot) {
        pictures[slot] = new CameraPicture(slot, pictureSize);
        pictures[slot]->show(filled(pictureSize / 2, slot ? QColor(200, 40, 40) : QColor(40, 40, 200)),
                             slot ? shownPart : QRect(QPoint(), pictureSize));
        pictures[slot]->setPos(slot * 433.3, slot * 41.7);
        scene.addItem(pictures[slot]);
    }
    LiveView view;
    QGraphicsView reference;
    for (QGraphicsView* shown : {static_cast<QGraphicsView*>(&view), &reference}) {
        shown->setScene(&scene);
        shown->resize(640, 360);
        shown->scale(scale, scale);
        shown->centerOn(317.7, 181.3);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }
    onScreen(view);

    CameraPicture& changed = *pictures[1];
    if (change == "updated")
        changed.show(filled(shownPart.size() / 3, QColor(20, 180, 20)), shownPart);
    if (change == "moved")
        changed.setPos(-120.4, 170.6);
    if (change == "faded")
        changed.setOpacity(0.35);
    if (change == "hidden")
        changed.setVisible(false);

    const QImage live = onScreen(view);
    const QImage truth = reference.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(live.size(), truth.size());
    int wrong = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < truth.height(); ++y)
        for (int x = 0; x < truth.width(); ++x) {
            if (live.pixel(x, y) == truth.pixel(x, y))
                continue;
            if (wrong++ == 0)
                first = QPoint(x, y);
        }
    QVERIFY2(wrong == 0, qPrintable(QString("%1 pixels differ, the first at %2, %3").arg(wrong).arg(first.x()).arg(first.y())));
}

QTEST_MAIN(LiveViewBackgroundTest)
#include "test_live_view_background.moc"
