#include "route/CommandQueue.h"

void CommandQueue::run(std::function<void()> command)
{
    m_waiting.push_back(std::move(command));
    if (m_busy)
        return;
    m_busy = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{m_busy};
    while (!m_waiting.empty()) {
        const std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
    }
}
