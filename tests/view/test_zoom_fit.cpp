#include "ZoomFit.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

#include <cmath>

class TestZoomFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void nothingToFit_data();
    void nothingToFit();
    void appliedToTheView();
    void zoomInThenOutRestoresTheScale();
    void wheelFactor_data();
    void wheelFactor();
    void boundedFactor_data();
    void boundedFactor();
    void zoomAboutKeepsThePointUnderThePointer_data();
    void zoomAboutKeepsThePointUnderThePointer();
    void zoomStepsStopAtTheBounds();
};

void TestZoomFit::fit_data()
{
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRectF>("sceneRect");
    QTest::addColumn<double>("scale");

    QTest::newRow("two side by side") << QList<QPointF>{{0, 0}, {640, 0}} << QSizeF(640, 480) << QSize(1000, 600)
                                      << QRectF(0, 0, 1280, 480) << 0.7796875;
    QTest::newRow("height decides") << QList<QPointF>{{0, 0}, {0, 480}} << QSizeF(640, 480) << QSize(1000, 600)
                                    << QRectF(0, 0, 640, 960) << 598.0 / 960;
    // Positions truncated toward zero before the extremes are taken.
    QTest::newRow("fractions and negatives")
        << QList<QPointF>{{-10.7, 5.9}, {630.2, -3.3}} << QSizeF(640, 480) << QSize(1000, 600)
        << QRectF(-10, -3, 1280, 488) << 998.0 / 1280;
}

void TestZoomFit::fit()
{
    QFETCH(QList<QPointF>, positions);
    QFETCH(QSizeF, picture);
    QFETCH(QSize, view);
    QFETCH(QRectF, sceneRect);
    QFETCH(double, scale);
    const std::optional<ZoomFit> fit = ZoomFit::compute(positions, picture, view);
    QVERIFY(fit);
    QCOMPARE(fit->sceneRect, sceneRect);
    QCOMPARE(fit->scale, scale);
}

void TestZoomFit::nothingToFit_data()
{
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSize>("view");
    QTest::newRow("no pictures") << QList<QPointF>{} << QSizeF(640, 480) << QSize(1000, 600);
    QTest::newRow("empty picture") << QList<QPointF>{{0, 0}} << QSizeF(0, 0) << QSize(1000, 600);
    QTest::newRow("zero height") << QList<QPointF>{{0, 0}} << QSizeF(640, 0) << QSize(1000, 600);
    QTest::newRow("view too small") << QList<QPointF>{{0, 0}} << QSizeF(640, 480) << QSize(2, 2);
    QTest::newRow("view of no size") << QList<QPointF>{{0, 0}} << QSizeF(640, 480) << QSize(0, 0);
}

void TestZoomFit::nothingToFit()
{
    QFETCH(QList<QPointF>, positions);
    QFETCH(QSizeF, picture);
    QFETCH(QSize, view);
    QVERIFY(!ZoomFit::compute(positions, picture, view));
}

void TestZoomFit::appliedToTheView()
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.scale(3, 3);
    const ZoomFit fit{QRectF(0, 0, 1280, 480), 0.7796875};
    fit.applyTo(view);
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 1280, 480));
    QCOMPARE(view.transform(), QTransform::fromScale(0.7796875, 0.7796875));
}

void TestZoomFit::zoomInThenOutRestoresTheScale()
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.scale(0.7796875, 0.7796875);
    ZoomFit::zoomIn(view);
    QCOMPARE(view.transform().m11(), 0.7796875 * 1.1);
    ZoomFit::zoomOut(view);
    QCOMPARE(view.transform().m11(), 0.7796875);
    QCOMPARE(view.transform().m22(), 0.7796875);
}

void TestZoomFit::wheelFactor_data()
{
    QTest::addColumn<int>("angleDelta");
    QTest::addColumn<double>("factor");
    QTest::newRow("one notch forward") << 120 << 1.1;
    QTest::newRow("one notch back") << -120 << 1 / 1.1;
    QTest::newRow("two notches") << 240 << 1.1 * 1.1;
    QTest::newRow("a touchpad's half notch") << 60 << std::sqrt(1.1);
    QTest::newRow("no turn") << 0 << 1.0;
}

void TestZoomFit::wheelFactor()
{
    QFETCH(int, angleDelta);
    QFETCH(double, factor);
    QCOMPARE(ZoomFit::wheelFactor(angleDelta), factor);
}

void TestZoomFit::boundedFactor_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("bounded");
    QTest::newRow("inside") << 0.5 << 1.1 << 1.1;
    QTest::newRow("up to the top") << 30.0 << 1.1 << ZoomFit::maxScale / 30.0;
    QTest::newRow("at the top") << ZoomFit::maxScale << 1.1 << 1.0;
    QTest::newRow("down from the top") << ZoomFit::maxScale << 1 / 1.1 << 1 / 1.1;
    QTest::newRow("down to the bottom") << 0.0105 << 0.5 << ZoomFit::minScale / 0.0105;
    QTest::newRow("at the bottom") << ZoomFit::minScale << 0.9 << 1.0;
    QTest::newRow("beyond the top, coming back") << 100.0 << 0.5 << 0.5;
    QTest::newRow("no scale") << 0.0 << 1.1 << 1.0;
    QTest::newRow("no factor") << 1.0 << 0.0 << 1.0;
    QTest::newRow("infinite factor") << 1.0 << qInf() << 1.0;
}

void TestZoomFit::boundedFactor()
{
    QFETCH(double, scale);
    QFETCH(double, factor);
    QFETCH(double, bounded);
    QCOMPARE(ZoomFit::boundedFactor(scale, factor), bounded);
}

void TestZoomFit::zoomAboutKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<double>("factor");
    QTest::newRow("in, left of the centre") << 0.5 << QPointF(100, 150) << 1.1;
    QTest::newRow("out, lower right") << 0.8 << QPointF(520, 330) << 1 / 1.1;
    QTest::newRow("three notches in, top left") << 0.3 << QPointF(20, 10) << 1.1 * 1.1 * 1.1;
}

void TestZoomFit::zoomAboutKeepsThePointUnderThePointer()
{
    QFETCH(double, scale);
    QFETCH(QPointF, pointer);
    QFETCH(double, factor);
    QGraphicsScene scene(0, 0, 10240, 5760);
    QGraphicsView view(&scene);
    view.resize(640, 400);
    view.scale(scale, scale);
    view.centerOn(4000, 2500);
    const QPointF under = view.viewportTransform().inverted().map(pointer);
    ZoomFit::zoomAbout(view, pointer, factor);
    QCOMPARE(view.transform().m11(), scale * factor);
    // Scroll bars move by whole pixels.
    const QPointF now = view.viewportTransform().map(under);
    QVERIFY2(QLineF(now, pointer).length() <= 1, qPrintable(QString("%1,%2").arg(now.x()).arg(now.y())));
}

void TestZoomFit::zoomStepsStopAtTheBounds()
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.scale(ZoomFit::maxScale / 1.05, ZoomFit::maxScale / 1.05);
    ZoomFit::zoomIn(view);
    QCOMPARE(view.transform().m11(), ZoomFit::maxScale);
    ZoomFit::zoomIn(view);
    QCOMPARE(view.transform().m11(), ZoomFit::maxScale);
    view.resetTransform();
    view.scale(ZoomFit::minScale, ZoomFit::minScale);
    ZoomFit::zoomOut(view);
    QCOMPARE(view.transform().m11(), ZoomFit::minScale);
    ZoomFit::zoomAbout(view, QPointF(10, 10), 0.5);
    QCOMPARE(view.transform().m11(), ZoomFit::minScale);
}

QTEST_MAIN(TestZoomFit)
#include "test_zoom_fit.moc"
