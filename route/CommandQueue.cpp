/*
 * Drains two queues in one loop, taking idle callbacks only when no command waits; calls made
 * meanwhile just add to them.
 */
#include "route/CommandQueue.h"

void CommandQueue::run(std::function<void()> command)
{
    m_waiting.push_back(std::move(command));
    if (m_busy)
        return;
    drain();
}

void CommandQueue::whenIdle(std::function<void()> then)
{
    m_idle.push_back(std::move(then));
    if (!m_busy)
        drain();
}

void CommandQueue::drain()
{
    m_busy = true;
    struct Release {
        bool& busy;
        // Clears the flag even if a command throws, so later calls can still drain.
        ~Release() { busy = false; }
    } release{m_busy};
    for (;;) {
        std::deque<std::function<void()>>& from = !m_waiting.empty() ? m_waiting : m_idle;
        if (from.empty())
            break;
        const std::function<void()> next = std::move(from.front());
        from.pop_front();
        next();
    }
}
