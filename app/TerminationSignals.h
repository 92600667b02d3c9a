#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, timeout, the end of a session) end the
// program in an orderly way: the handler only writes a byte into a pipe, and the event
// loop then runs the given function, which ends the program as the exit question's
// "はい" would. (The handlers are set when the object is made, so they also replace any
// the audio library set on opening its device.)
#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> end, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void received();

    std::function<void()> m_end;
    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    bool m_ending = false;
};
