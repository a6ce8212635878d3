#include "ZoomFit.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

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

QTEST_MAIN(TestZoomFit)
#include "test_zoom_fit.moc"
