#include "Rearrangement.h"

#include <QtTest>

using SerialChanges = QList<Rearrangement::SerialChange>;
Q_DECLARE_METATYPE(SerialChanges)

namespace {

const QSizeF cell(640, 480);

QList<int> slotsOf(const QList<ImagePos>& order)
{
    QList<int> ids;
    for (const ImagePos& entry : order)
        ids.append(entry.id);
    return ids;
}

} // namespace

class TestRearrangement : public QObject
{
    Q_OBJECT

private slots:
    void byPosition_data();
    void byPosition();
    void demoWritesNoSerials();
    void zeroColumnsDoNotDivideByZero();
    void calibrated_data();
    void calibrated();
    void firstPosition_data();
    void firstPosition();
};

void TestRearrangement::byPosition_data()
{
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<QVector<int>>("devices");
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QVector<QPointF>>("targets");
    QTest::addColumn<SerialChanges>("serialChanges");

    const double w = cell.width();
    const double h = cell.height();

    // Dragged to slot 2, slot 0, slot 1 from left to right.
    QTest::newRow("row reordered") << QList<QPointF>{{700, 30}, {1500, -20}, {10, 0}} << QVector<int>{0, 1, 2} << 1
                                   << 3 << QList<int>{2, 0, 1}
                                   << QVector<QPointF>{{w, 0}, {2 * w, 0}, {0, 0}}
                                   << SerialChanges{{0, 2}, {1, 0}, {2, 1}};

    QTest::newRow("row already in order") << QList<QPointF>{{0, 0}, {650, 3}, {1290, 0}} << QVector<int>{2, 0, 1}
                                          << 1 << 3 << QList<int>{0, 1, 2}
                                          << QVector<QPointF>{{0, 0}, {w, 0}, {2 * w, 0}} << SerialChanges{};

    // Two slots swapped on screen but served by the same device index: no serial change.
    QTest::newRow("row same device") << QList<QPointF>{{700, 0}, {0, 0}} << QVector<int>{1, 1} << 1 << 2
                                     << QList<int>{1, 0} << QVector<QPointF>{{w, 0}, {0, 0}} << SerialChanges{};

    // Previous positions: slot 0 bottom-right, 1 top-left, 2 bottom-left, 3 top-right.
    QTest::newRow("grid of four") << QList<QPointF>{{600, 500}, {0, 0}, {10, 490}, {650, 5}}
                                  << QVector<int>{0, 1, 2, 3} << 0 << 2 << QList<int>{1, 3, 2, 0}
                                  << QVector<QPointF>{{w, h}, {0, 0}, {0, h}, {w, 0}}
                                  << SerialChanges{{0, 1}, {1, 3}, {3, 0}};

    QTest::newRow("grid in order") << QList<QPointF>{{0, 0}, {w, 0}, {0, h}, {w, h}} << QVector<int>{3, 2, 1, 0}
                                   << 0 << 2 << QList<int>{0, 1, 2, 3}
                                   << QVector<QPointF>{{0, 0}, {w, 0}, {0, h}, {w, h}} << SerialChanges{};

    QTest::newRow("grid of three") << QList<QPointF>{{700, 0}, {0, 600}, {0, 10}} << QVector<int>{0, 1, 2} << 0
                                   << 2 << QList<int>{2, 0, 1} << QVector<QPointF>{{w, 0}, {0, h}, {0, 0}}
                                   << SerialChanges{{0, 2}, {1, 0}, {2, 1}};
}

void TestRearrangement::byPosition()
{
    QFETCH(QList<QPointF>, positions);
    QFETCH(QVector<int>, devices);
    QFETCH(int, layoutMode);
    QFETCH(int, columns);
    QFETCH(QList<int>, order);
    QFETCH(QVector<QPointF>, targets);
    QFETCH(SerialChanges, serialChanges);

    const Rearrangement result = Rearrangement::byPosition(positions, devices, layoutMode, columns, cell, false);
    QCOMPARE(slotsOf(result.order), order);
    QCOMPARE(result.targets, targets);
    QCOMPARE(result.serialChanges, serialChanges);
    QCOMPARE(result.changed(), !serialChanges.isEmpty());
    // Key k stores the cell of list position k.
    for (int k = 0; k < order.size(); ++k)
        QCOMPARE(result.storedPositions[k], targets[order[k]]);
}

void TestRearrangement::demoWritesNoSerials()
{
    const Rearrangement result =
        Rearrangement::byPosition({{700, 0}, {0, 0}}, QVector<int>{0, 0}, 1, 2, cell, true);
    QCOMPARE(slotsOf(result.order), (QList<int>{1, 0}));
    QCOMPARE(result.targets, (QVector<QPointF>{{640, 0}, {0, 0}}));
    QVERIFY(result.serialChanges.isEmpty());
    QVERIFY(!result.changed());
}

void TestRearrangement::zeroColumnsDoNotDivideByZero()
{
    const Rearrangement result =
        Rearrangement::byPosition({{0, 0}, {700, 0}}, QVector<int>{0, 1}, 0, 0, cell, false);
    QCOMPARE(result.targets, (QVector<QPointF>{{0, 0}, {0, 480}}));
}

void TestRearrangement::calibrated_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<QVector<QSizeF>>("sizes");
    QTest::addColumn<QVector<QPointF>>("targets");

    QTest::newRow("row") << 1 << QVector<QSizeF>{{400, 954}, {429, 954}, {1249, 954}}
                         << QVector<QPointF>{{0, 0}, {400, 0}, {829, 0}};
    QTest::newRow("grid of four") << 0 << QVector<QSizeF>{{510, 410}, {960, 400}, {500, 770}, {960, 770}}
                                  << QVector<QPointF>{{0, 0}, {510, 10}, {10, 410}, {510, 410}};
    QTest::newRow("grid of three") << 0 << QVector<QSizeF>{{510, 410}, {970, 410}, {510, 780}}
                                   << QVector<QPointF>{{0, 0}, {510, 0}, {0, 410}};
    QTest::newRow("grid of one") << 0 << QVector<QSizeF>{{520, 430}} << QVector<QPointF>{{0, 0}};
    QTest::newRow("none") << 0 << QVector<QSizeF>{} << QVector<QPointF>{};
}

void TestRearrangement::calibrated()
{
    QFETCH(int, layoutMode);
    QFETCH(QVector<QSizeF>, sizes);
    QFETCH(QVector<QPointF>, targets);
    const Rearrangement result = Rearrangement::calibrated(layoutMode, sizes);
    QCOMPARE(result.targets, targets);
    QCOMPARE(result.storedPositions, targets);
    QVERIFY(result.order.isEmpty());
    QVERIFY(!result.changed());
}

void TestRearrangement::firstPosition_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::newRow("one row") << 1 << QList<QPointF>{{0, 0}, {640, 0}, {1280, 0}, {1920, 0}};
    QTest::newRow("2 x 2 grid") << 0 << QList<QPointF>{{0, 0}, {640, 0}, {0, 480}, {640, 480}};
}

void TestRearrangement::firstPosition()
{
    QFETCH(int, layoutMode);
    QFETCH(QList<QPointF>, positions);
    for (int slot = 0; slot < positions.size(); ++slot)
        QCOMPARE(Rearrangement::firstPosition(slot, layoutMode, cell), positions[slot]);
}

QTEST_APPLESS_MAIN(TestRearrangement)
#include "test_rearrangement.moc"
