// When a camera counts as lost, as its capture loop reports frames and failed queries.
#include "SignalWatch.h"
#include "korvid2.h"

#include <QtTest>

class SignalWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void events_data();
    void events();
    void reopeningIsDueEverySecondWhileLost();
};

void SignalWatchTest::events_data()
{
    // Events at milliseconds: F a frame, D a failing device, N a camera not open, T a time-out.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<bool>("lost");
    QTest::newRow("frames") << "F0 F40 F80" << "" << false;
    QTest::newRow("failing less than the while") << "D0 D200 D499" << "" << false;
    QTest::newRow("failing the whole while") << "D0 D200 D500" << "lost@500" << true;
    QTest::newRow("told once") << "D0 D500 D900 D2000" << "lost@500" << true;
    QTest::newRow("a frame between short bursts") << "D0 D300 F350 D400 D800" << "" << false;
    QTest::newRow("not open counts as failing") << "N0 N600" << "lost@600" << true;
    QTest::newRow("time-outs") << "T0 T1500 T3000" << "" << false;
    QTest::newRow("a time-out ends a burst") << "D0 T300 D600 D900" << "" << false;
    QTest::newRow("back with a frame") << "D0 D500 F900" << "lost@500 live@900" << false;
    QTest::newRow("time-outs do not bring it back") << "D0 D500 T900" << "lost@500" << true;
    QTest::newRow("lost again") << "D0 D500 F900 D1000 D1499 D1500" << "lost@500 live@900 lost@1500" << true;
}

void SignalWatchTest::events()
{
    QFETCH(QString, events);
    QFETCH(QString, changes);
    QFETCH(bool, lost);
    SignalWatch watch;
    QStringList seen;
    for (const QString& event : events.split(' ')) {
        const long long at = event.mid(1).toLongLong();
        const QChar kind = event[0];
        const bool changed = kind == 'F' ? watch.frameArrived()
                                         : watch.queryFailed(kind == 'D'   ? KORVID2_ERR_DEVICE
                                                             : kind == 'N' ? KORVID2_ERR_NOT_OPEN
                                                                           : KORVID2_ERR_TIMEOUT,
                                                             at);
        if (changed)
            seen << QString("%1@%2").arg(watch.state() == SignalWatch::State::Lost ? "lost" : "live").arg(at);
    }
    QCOMPARE(seen.join(' '), changes);
    QCOMPARE(watch.state() == SignalWatch::State::Lost, lost);
}

void SignalWatchTest::reopeningIsDueEverySecondWhileLost()
{
    SignalWatch watch;
    watch.queryFailed(KORVID2_ERR_DEVICE, 0);
    QVERIFY(!watch.reopenDue(0));
    watch.queryFailed(KORVID2_ERR_DEVICE, 500);
    QVERIFY(watch.reopenDue(500)); // at once when lost
    watch.reopenTried(500);
    QVERIFY(!watch.reopenDue(1499));
    QVERIFY(watch.reopenDue(1500));
    watch.frameArrived();
    QVERIFY(!watch.reopenDue(5000));
}

QTEST_APPLESS_MAIN(SignalWatchTest)
#include "test_signal_watch.moc"
