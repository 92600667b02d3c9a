#pragma once
// Runs the console's commands one at a time. A command that arrives while another
// runs (a click handled while a route setting or a step lets pending events through)
// waits and runs after it, so no command starts in the middle of another.
#include <deque>
#include <functional>

class CommandQueue {
public:
    void run(std::function<void()> command);
    // Calls then once every command running or waiting, and every command those
    // queue in turn, has finished; at once when nothing runs.
    void whenIdle(std::function<void()> then);
    bool busy() const { return m_busy; }

private:
    void drain();

    bool m_busy = false;
    std::deque<std::function<void()>> m_waiting;
    std::deque<std::function<void()>> m_idle;
};
