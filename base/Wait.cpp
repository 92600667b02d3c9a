#include "base/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace Wait {

void pause(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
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
