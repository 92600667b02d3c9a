/*
 * Checks when and how far a long name scrolls, mostly on a clock moved by hand, so that positions
 * can be stated to the pixel. After the start wait the canvas rises by Speed * 0.005 pixels a
 * millisecond, shown as whole pixels, until it has gone 420 and the wait begins anew.
 * ClockedStrip::at() moves the clock and then has the strip catch up. The two tests on a bare
 * ChimeiCtl_A rely on its own frame timer instead, and one drives ChimeiScroll directly.
 */
#include "TestRegistry.h"

#include "stopname/ChimeiCtl_A.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString Fourteen = QStringLiteral("市役所前駅東口");   // 7 cells, canvas 224

// A strip whose scroll runs on a clock the test moves by hand.
struct ClockedStrip {
    ClockedStrip() { strip.setClock(clock); }
    // Where the canvas stands at ms, between the strip's own frames.
    int at(qint64 ms)
    {
        // The clock must move first, or the strip would catch up only to the time of the previous
        // call.
        clock.advanceTo(ms);
        strip.advanceScroll();
        return strip.canvasTop();
    }
    // Declared before the strip, so it is built first and destroyed last; the strip never outlives
    // the clock it was given.
    Clock clock{Clock::Mode::Driven};
    ChimeiCtl_A strip;
};

bool blank(const QImage& canvas, OleColor back)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != toQColor(back).rgb())
                return false;
    return true;
}

} // namespace

class TestChimeiScroll : public QObject {
    Q_OBJECT
private slots:
    void standsStillForTheStartWait_data()
    {
        QTest::addColumn<int>("wait");
        QTest::newRow("default") << 1500;
        QTest::newRow("none") << 0;
        QTest::newRow("slider's longest") << 3000;
    }
    void standsStillForTheStartWait()
    {
        QFETCH(int, wait);
        ClockedStrip s;
        s.strip.setScrollStartWait(wait);
        s.strip.SetChimei(Fourteen);
        QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Waiting);
        if (wait > 0) {
            QCOMPARE(s.at(wait - 1), 0);
            QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Waiting);
        }
        // The wait ends at exactly wait ms: the state turns to Moving there with the top still 0,
        // and the first pixel follows 40 ms later, as 40 * 5 * 0.005 = 1.
        QCOMPARE(s.at(wait), 0);
        QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Moving);
        QCOMPARE(s.at(wait + 40), -1);
    }

    void movesBySpeedPerStep_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("top");
        QTest::newRow("default, one second") << 5 << 1000 << -25;
        // 39 * 0.025 = 0.975 stays short of a pixel and shows as 0; the 40th step completes it.
        QTest::newRow("default, sub-pixel steps add up") << 5 << 39 << 0;
        QTest::newRow("default, first pixel") << 5 << 40 << -1;
        QTest::newRow("slowest") << 1 << 1000 << -5;
        // 41 steps of 2000 * 0.005 = 10 pixels give 410; a 42nd would reach 420 and restart the
        // pass.
        QTest::newRow("ten pixels a step") << 2000 << 41 << -410;
    }
    void movesBySpeedPerStep()
    {
        QFETCH(int, speed);
        QFETCH(int, elapsed);
        QFETCH(int, top);
        ClockedStrip s;
        s.strip.setSpeed(std::int16_t(speed));
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(s.at(1500 + elapsed), top);
    }

    void smallTicksAddUpLikeOneBigOne()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        // The wait ends between the ticks at 1498 and 1505, so the 5 ms past 1500 must count as
        // movement. Were they lost, 995 * 0.025 = 24.875 would show as -24 instead of -25.
        for (qint64 t = 0; t <= 2500; t += 7)
            s.at(t);
        QCOMPARE(s.at(2500), -25);
    }

    void restartsAtMinusFourHundredTwenty()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        // 420 pixels at 0.025 a step are 16800 steps, one a millisecond.
        QCOMPARE(s.at(1500 + 16799), -419);
        QCOMPARE(s.at(1500 + 16800), 0);
        QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Waiting);
        QCOMPARE(s.at(1500 + 16800 + 1499), 0);
        QCOMPARE(s.at(1500 + 16800 + 1500 + 1000), -25);
    }

    void restartWithinOneLongTick()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(0);
        // Two whole passes and one second of the third, in one jump of the clock.
        const qint64 pass = 1500 + 16800;
        // A pass is 18300 ms, so this jump lands at 39100. The time left after each restart must
        // carry into the next pass.
        QCOMPARE(s.at(2 * pass + 1500 + 1000), -25);
    }

    void speedZeroBecomesOne()
    {
        ClockedStrip s;
        s.strip.setSpeed(0);
        // Watching starts after setSpeed(0), so the one signal counted comes from the later
        // correction to 1, not from the setter.
        QSignalSpy changed(&s.strip, &ChimeiCtl_A::PropertyChanged);
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(int(s.strip.Speed()), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Speed"));
        QCOMPARE(s.at(2500), -5);
    }

    void speedChangeTakesEffectAtOnce()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(s.at(2500), -25);
        s.strip.setSpeed(10);
        // The 25 pixels already covered are kept, and the next second adds 1000 * 10 * 0.005 = 50.
        QCOMPARE(s.at(3500), -75);
    }

    void newNameStopsTheScroll()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(s.at(2500), -25);
        s.strip.SetChimei(QStringLiteral("系統設定"));
        QCOMPARE(s.strip.canvasTop(), 0);
        QCOMPARE(s.strip.canvas().height(), 192);
        QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Still);
        QCOMPARE(s.at(10000), 0);
    }

    void newLongNameWaitsAgain()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(s.at(2500), -25);
        s.strip.SetChimei(QStringLiteral("市役所前駅東口前"));
        QCOMPARE(s.strip.canvasTop(), 0);
        QCOMPARE(s.strip.canvas().height(), 256);
        // The wait counts from the clock time of the new name, 2500, not from that of the first
        // one.
        QCOMPARE(s.at(2500 + 1499), 0);
        QCOMPARE(s.at(2500 + 1500 + 1000), -25);
    }

    void emptyNameKeepsTheScrollRunning()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(s.at(2500), -25);
        s.strip.SetChimei(QString());
        QVERIFY(blank(s.strip.canvas(), s.strip.BackColor()));
        // Unlike a short name, an empty one wipes the dots but leaves the height and the movement
        // alone, so the blank canvas goes on from -25 to -50.
        QCOMPARE(s.strip.canvas().height(), 224);
        QCOMPARE(s.at(3500), -50);
        QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Moving);
    }

    void backColorErasesWhileScrolling()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(2500);
        s.strip.setBackColor(RGB(0, 0, 80));
        QVERIFY(blank(s.strip.canvas(), RGB(0, 0, 80)));
        QCOMPARE(s.at(3500), -50);
    }

    void paintedAtTheCanvasTop()
    {
        ClockedStrip s;
        s.strip.SetChimei(Fourteen);
        s.at(1500);
        QCOMPARE(s.at(1500 + 2000), -50);
        const QImage shot = s.strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Rows 50 to 223 of the canvas fill the client area's top; below it the frame.
        QCOMPARE(shot.copy(2, 2, 33, 174), s.strip.canvas().copy(0, 50, 33, 174));
        QImage below(33, 18, QImage::Format_RGB32);
        below.fill(toQColor(s.strip.BackColor()));
        QCOMPARE(shot.copy(2, 2 + 174, 33, 18), below);
    }

    void frameTimerDrivesTheScroll()
    {
        ChimeiCtl_A strip;
        strip.setScrollStartWait(300);
        // 200 * 0.005 is a pixel a millisecond, so a pass takes 420 ms and is followed by 300 ms
        // at 0, long enough for the polling to see it.
        strip.setSpeed(200);
        strip.SetChimei(Fourteen);
        QTRY_VERIFY_WITH_TIMEOUT(strip.canvasTop() < -10, 5000);
        // The restart brings the name back to the top, where it waits again.
        QTRY_VERIFY_WITH_TIMEOUT(strip.canvasTop() == 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(strip.canvasTop() < -10, 5000);
    }

    // The frame timer waits for the next whole-pixel move: an advance at that time moves
    // the top (or restarts the pass), an advance one millisecond sooner does not.
    void nextMoveIsWhenTheTopChanges_data()
    {
        QTest::addColumn<double>("stepPixels");
        QTest::addColumn<qint64>("movingFor");   // ms since the movement began
        QTest::newRow("default speed, at once") << 0.025 << qint64(0);
        QTest::newRow("default speed, within a pixel") << 0.025 << qint64(57);
        QTest::newRow("slowest") << 0.005 << qint64(333);
        QTest::newRow("awkward step") << 0.035 << qint64(1000);
        QTest::newRow("a pixel a step") << 1.0 << qint64(10);
        QTest::newRow("just before the restart") << 0.025 << qint64(16790);
    }
    void nextMoveIsWhenTheTopChanges()
    {
        QFETCH(double, stepPixels);
        QFETCH(qint64, movingFor);
        const ChimeiScroll::Track track{stepPixels, 224, 196, 0};
        ChimeiScroll scroll;
        scroll.start(0);
        scroll.advance(movingFor, track);
        const qint64 ms = scroll.msToNextMove(movingFor, track);
        QVERIFY(ms >= 1);
        // With a wait of 1 ms there is no earlier moment to try. Otherwise, for example, 57 ms at
        // 0.025 is 1.425 pixels and the second pixel is due at 80 ms, so ms is 23, and 22 must
        // leave the top at -1.
        if (ms > 1) {
            ChimeiScroll early = scroll;
            early.advance(movingFor + ms - 1, track);
            QCOMPARE(early.top(), scroll.top());
            QCOMPARE(early.state(), ChimeiScroll::State::Moving);
        }
        const int before = scroll.top();
        scroll.advance(movingFor + ms, track);
        // Near the end the move is the restart: 16790 ms give 419.75 pixels, and 10 ms later the
        // top leaps from -419 to 0.
        QVERIFY(scroll.top() != before || scroll.state() == ChimeiScroll::State::Waiting);
    }

    // At the slowest speed the timer sleeps a fifth of a second between moves; a faster
    // speed set meanwhile is not held back by that sleep.
    void speedUpWakesTheTimer()
    {
        ChimeiCtl_A strip;
        strip.setScrollStartWait(0);
        strip.setSpeed(1);
        strip.SetChimei(Fourteen);
        QTRY_COMPARE_WITH_TIMEOUT(strip.canvasTop(), -1, 2000);
        strip.setSpeed(2000);
        // The 150 ms limit is below the 200 ms that one pixel takes at speed 1, so sitting out the
        // old sleep would fail. At 10 pixels a millisecond, 20 are passed within 3 ms.
        QTRY_VERIFY_WITH_TIMEOUT(strip.canvasTop() < -20, 150);
    }

    void stillNameKeepsNoTimer()
    {
        ClockedStrip s;
        s.strip.SetChimei(QStringLiteral("系統設定"));
        QCOMPARE(s.strip.scrollState(), ChimeiScroll::State::Still);
        QCOMPARE(s.at(100000), 0);
    }
};

RUVANO_TEST(TestChimeiScroll)
#include "tst_chimeiscroll.moc"
