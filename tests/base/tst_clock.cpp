/*
 * Checks the clock, its timers and Wait::pause, mostly on a driven clock, whose time moves only
 * when told to, so that an hour passes at once and each firing has an exact time. startTimers()
 * gives each timer a slot that writes its name and the clock's time into a list, and the tests
 * compare that list with the one expected. The timers' slots hold references to the clock and the
 * list, so both are declared before the timers and outlive them. Later tests pause inside a timer,
 * from the event loop and under holds, and the last ones take up real time, dates and a clock
 * destroyed before its timer.
 */
#include "TestRegistry.h"

#include "base/Clock.h"
#include "base/Wait.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

// The name is the due time as text and at is the clock's time in milliseconds when it fired. The
// defaulted comparison lets a whole list be checked at once.
struct Firing {
    QString name;
    qint64 at = 0;
    bool operator==(const Firing&) const = default;
};

using Firings = std::vector<Firing>;

} // namespace

// Lets the list travel in a table column, which stores its values as QVariant. It has to stand at
// global scope, before the first use.
Q_DECLARE_METATYPE(Firings)

class tst_clock : public QObject {
    Q_OBJECT

    // Timers named by their due times, started at once on the clock; each firing is
    // written down with the clock's time then.
    static std::vector<std::unique_ptr<ClockTimer>> startTimers(Clock& clock, const QList<int>& dues,
                                                                bool singleShot, Firings& fired)
    {
        std::vector<std::unique_ptr<ClockTimer>> timers;
        for (int due : dues) {
            auto timer = std::make_unique<ClockTimer>(clock);
            timer->setSingleShot(singleShot);
            const QString name = QString::number(due);
            // The timer is also the context object, so the connection goes when it does. The name
            // is copied, as the loop's own string is gone by the time the timer fires.
            connect(timer.get(), &ClockTimer::timeout, timer.get(),
                    [&clock, &fired, name] { fired.push_back({name, clock.now()}); });
            timer->start(due);
            timers.push_back(std::move(timer));
        }
        return timers;
    }

private slots:
    void drivenTimersFireInOrderAtTheirTime_data()
    {
        QTest::addColumn<QList<int>>("dues");
        QTest::addColumn<bool>("singleShot");
        QTest::addColumn<QList<int>>("advances");
        QTest::addColumn<Firings>("fired");
        QTest::addColumn<int>("endsAt");
        QTest::newRow("one advance past all, started out of order")
            << QList<int>{30, 10, 20} << true << QList<int>{100}
            << Firings{{"10", 10}, {"20", 20}, {"30", 30}} << 100;
        QTest::newRow("same due time: in the order started")
            << QList<int>{5, 5} << true << QList<int>{5} << Firings{{"5", 5}, {"5", 5}} << 5;
        // One millisecond short: 9 of 10 have passed.
        QTest::newRow("short of the due time: nothing")
            << QList<int>{10} << true << QList<int>{9} << Firings{} << 9;
        // 4 + 6 reaches 10 and fires; the further 10 adds nothing, as the timer is single-shot,
        // and only moves the time to 20.
        QTest::newRow("exactly at the due time, in steps")
            << QList<int>{10} << true << QList<int>{4, 6, 10} << Firings{{"10", 10}} << 20;
        // Each firing reads its own due time on the clock, not the 130 where the advance ends. The
        // fourth would fall at 160.
        QTest::newRow("repeating: every interval, caught up in one advance")
            << QList<int>{40} << false << QList<int>{130}
            << Firings{{"40", 40}, {"40", 80}, {"40", 120}} << 130;
        // The next firing is put at least a millisecond on; if it stayed at the same time,
        // advance() would never get past it.
        QTest::newRow("zero interval repeating: once a millisecond, not without end")
            << QList<int>{0} << false << QList<int>{2}
            << Firings{{"0", 0}, {"0", 1}, {"0", 2}} << 2;
        QTest::newRow("negative advance: time stands")
            << QList<int>{10} << true << QList<int>{-50} << Firings{} << 0;
    }
    void drivenTimersFireInOrderAtTheirTime()
    {
        QFETCH(QList<int>, dues);
        QFETCH(bool, singleShot);
        QFETCH(QList<int>, advances);
        QFETCH(Firings, fired);
        QFETCH(int, endsAt);
        Clock clock(Clock::Mode::Driven);
        Firings seen;
        const auto timers = startTimers(clock, dues, singleShot, seen);
        for (int ms : advances)
            clock.advance(ms);
        QCOMPARE(seen, fired);
        QCOMPARE(clock.now(), qint64(endsAt));
    }

    void stoppedOrDestroyedTimersDoNotFire()
    {
        Clock clock(Clock::Mode::Driven);
        Firings seen;
        auto timers = startTimers(clock, {10, 20, 30}, true, seen);
        // The first to fire stops the second; the third is gone before its time.
        connect(timers[0].get(), &ClockTimer::timeout, timers[1].get(), &ClockTimer::stop);
        // At 10 the first timer fires, is written down, and then stops the second, which was due
        // at 20. Time stops at 15, so the third can be destroyed while it is still waiting.
        clock.advance(15);
        timers[2].reset();
        clock.advance(100);
        QCOMPARE(seen, (Firings{{"10", 10}}));
        QVERIFY(!timers[0]->isActive());
        QVERIFY(!timers[1]->isActive());
        // An inactive timer has no time left to give and answers -1.
        QCOMPARE(timers[1]->remainingTime(), qint64(-1));
    }

    void restartedTimerFallsDueFromTheRestart()
    {
        Clock clock(Clock::Mode::Driven);
        Firings seen;
        const auto timers = startTimers(clock, {50}, true, seen);
        clock.advance(30);
        QCOMPARE(timers[0]->remainingTime(), qint64(20));
        // Restarted at 30, it falls due at 80 and the old due time of 50 is dropped: 30 + 49 = 79
        // gives nothing, and one more millisecond fires it.
        timers[0]->start(50);
        clock.advance(49);
        QCOMPARE(seen, Firings{});
        clock.advance(1);
        QCOMPARE(seen, (Firings{{"50", 80}}));
    }

    void pauseMovesADrivenClockThatAdvancesOnWaits()
    {
        Clock clock(Clock::Mode::Driven);
        // With this set, the pause moves the clock on by itself and needs nobody else to advance
        // it.
        clock.setAdvancesOnWait(true);
        Firings seen;
        // The second timer is due one millisecond before the pause ends, so a jump straight to the
        // end would show in its recorded time.
        const auto timers = startTimers(clock, {1000, 3599999}, true, seen);
        // An hour of the clock's time passes without waiting for it.
        Wait::pause(clock, 3600000);
        QCOMPARE(clock.now(), qint64(3600000));
        QCOMPARE(seen, (Firings{{"1000", 1000}, {"3599999", 3599999}}));
    }

    void pauseInsideATimerKeepsTimeMovingForward()
    {
        Clock clock(Clock::Mode::Driven);
        clock.setAdvancesOnWait(true);
        Firings seen;
        const auto timers = startTimers(clock, {10, 20, 500}, true, seen);
        // The pause starts at 10 and takes the clock to 110, firing the timer due at 20 on the
        // way. The outer advance then goes on to its own end, 200: it neither goes back nor adds
        // the 100 on top.
        connect(timers[0].get(), &ClockTimer::timeout, &clock, [&clock] { Wait::pause(clock, 100); });
        clock.advance(200);
        QCOMPARE(seen, (Firings{{"10", 10}, {"20", 20}}));
        QCOMPARE(clock.now(), qint64(200));
        clock.advance(300);
        QCOMPARE(seen.back(), (Firing{"500", 500}));
    }

    void pauseOnADrivenClockLastsUntilItIsAdvancedPastTheEnd()
    {
        Clock clock(Clock::Mode::Driven);
        // Advanced from the event loop the pause runs, as a renderer steps its frames.
        QList<qint64> steps;
        QTimer driver;
        connect(&driver, &QTimer::timeout, &clock, [&] {
            steps.push_back(clock.now());
            clock.advance(400);
        });
        // A zero interval fires on each pass of the event loop, so the clock moves only while the
        // pause below is running that loop.
        driver.start(0);
        Wait::pause(clock, 1000);
        driver.stop();
        // The pause ends once the clock is at or past 1000. After 800 the next step lands on 1200,
        // and the time beyond the end is kept, not cut back.
        QCOMPARE(steps, (QList<qint64>{0, 400, 800}));
        QCOMPARE(clock.now(), qint64(1200));
    }

    // A driver that advances only an unheld clock, as a renderer does: a held command's
    // pause still ends, as the pause lets go of the holds until its end; afterwards the
    // holds are back and the time stays.
    void pauseLetsGoOfTheHolds()
    {
        Clock clock(Clock::Mode::Driven);
        QTimer driver;
        connect(&driver, &QTimer::timeout, &clock, [&] {
            if (!clock.isHeld())
                clock.advance(100);
        });
        driver.start(0);
        // Holds are counted, so two releases are needed further down before the driver may move
        // the clock again.
        clock.hold(2);
        Wait::pause(clock, 250);
        // Steps of 100 against a pause of 250: the third one passes the end.
        QCOMPARE(clock.now(), qint64(300));
        QVERIFY(clock.isHeld());
        // The driver still fires during this wait but finds the clock held, so the time must not
        // change.
        QTest::qWait(20);
        QCOMPARE(clock.now(), qint64(300));
        clock.release();
        clock.release();
        QTRY_VERIFY(clock.now() > 300);
    }

    void realClockPauseLastsRealTime()
    {
        Clock clock;
        QVERIFY(!clock.isDriven());
        QElapsedTimer real;
        real.start();
        const qint64 before = clock.now();
        Wait::pause(clock, 30);
        // Measured with a separate timer as well, so a clock that only claimed to have moved would
        // not pass.
        QVERIFY(real.elapsed() >= 30);
        QVERIFY(clock.now() - before >= 30);
        // A real clock is not moved by hand.
        const qint64 now = clock.now();
        clock.advance(1000000);
        // Only an upper bound, because real time goes on between the two readings.
        QVERIFY(clock.now() < now + 1000000);
    }

    void drivenDateTimeIsTheStartPlusTheTime()
    {
        Clock clock(Clock::Mode::Driven);
        const QDateTime start(QDate(2026, 4, 1), QTime(23, 59, 30));
        clock.setStartDateTime(start);
        clock.advance(45000);
        // 45 seconds after 23:59:30 is 00:00:15 on the next day, so the date has to roll over too.
        QCOMPARE(clock.currentDateTime(), QDateTime(QDate(2026, 4, 2), QTime(0, 0, 15)));
    }

    void timerOutlivingItsClockIsHarmless()
    {
        auto clock = std::make_unique<Clock>(Clock::Mode::Driven);
        ClockTimer timer(*clock);
        timer.start(10);
        clock.reset();
        QVERIFY(!timer.isActive());
        // Starting and stopping with no clock left has no result to compare; the test is that both
        // calls return.
        timer.start(5);
        timer.stop();
    }
};

RUVANO_TEST(tst_clock)
#include "tst_clock.moc"
