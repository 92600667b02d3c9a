/*
 * Holds the caller in a nested event loop that leaves user input out, until a clock's timer fires
 * or a polled condition comes true.
 */
#include "base/Wait.h"

#include "base/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace Wait {

void pause(Clock& clock, qint64 ms)
{
    if (ms <= 0)
        return;
    // The caller waits on the time itself: whoever drives the clock may move it.
    struct LetGo {
        Clock& clock;
        // Initialised after clock, which it uses; the destructor restores the same number of holds
        // on leaving pause.
        int holds = clock.releaseAll();
        ~LetGo() { clock.hold(holds); }
    } letGo{clock};
    QEventLoop loop;
    bool over = false;
    ClockTimer end(clock);
    end.setSingleShot(true);
    QObject::connect(&end, &ClockTimer::timeout, &loop, [&] {
        over = true;
        loop.quit();
    });
    end.start(ms);
    if (clock.isDriven() && clock.advancesOnWait()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clock.advance(ms);
    }
    // The timer may already have fired during the advance. A quit sent before exec is lost, so
    // entering the loop then would wait for good.
    if (!over)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void until(const std::function<bool()>& done, int pollMs)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(pollMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void processPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace Wait
