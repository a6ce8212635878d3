// The wheel over the live view: when it zooms about the pointer and when it
// scrolls as a view's wheel does.
#include "LiveView.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

class LiveViewWheelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wheelZoomsOrScrolls_data();
    void wheelZoomsOrScrolls();

private:
    void turnWheel(QPointF at, int delta, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<LiveView> view;
};

void LiveViewWheelTest::init()
{
    scene = std::make_unique<QGraphicsScene>(0, 0, 10240, 5760);
    view = std::make_unique<LiveView>();
    view->setScene(scene.get());
    view->resize(640, 400);
    view->scale(0.5, 0.5);
    view->centerOn(5000, 3000);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void LiveViewWheelTest::turnWheel(QPointF at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
}

void LiveViewWheelTest::wheelZoomsOrScrolls_data()
{
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("plainWheel"); // -1 unset, 0 a tool wants the wheel, 1 free
    QTest::addColumn<bool>("zooms");
    QTest::newRow("Ctrl, nothing set") << true << -1 << true;
    QTest::newRow("Ctrl, a tool in hand") << true << 0 << true;
    QTest::newRow("plain, free") << false << 1 << true;
    QTest::newRow("plain, a tool in hand") << false << 0 << false;
    QTest::newRow("plain, nothing set") << false << -1 << false;
}

void LiveViewWheelTest::wheelZoomsOrScrolls()
{
    QFETCH(bool, ctrl);
    QFETCH(int, plainWheel);
    QFETCH(bool, zooms);
    if (plainWheel >= 0)
        view->setPlainWheelZooms([plainWheel] { return plainWheel == 1; });
    QSignalSpy zoomed(view.get(), &LiveView::zoomed);
    const int scrolledBefore = view->verticalScrollBar()->value();
    const QPointF pointer(150, 120);
    const QPointF under = view->mapToScene(pointer.toPoint());

    turnWheel(pointer, 120, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    if (zooms) {
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(view->transform().m11(), 0.5 * 1.1);
        QVERIFY(QLineF(view->viewportTransform().map(under), pointer).length() <= 1);
    } else {
        QCOMPARE(zoomed.count(), 0);
        QCOMPARE(view->transform().m11(), 0.5);
        QVERIFY(view->verticalScrollBar()->value() < scrolledBefore); // scrolled up
    }
}

QTEST_MAIN(LiveViewWheelTest)
#include "test_live_view_wheel.moc"
