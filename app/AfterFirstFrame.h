#pragma once
// Runs a piece of work once, after every one of the given windows has painted its first
// frame: start-up work that the first picture does not need waits here, so the windows
// come up first. A window that is never painted (not exposed by the window system) does
// not hold the work back beyond a second.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(std::vector<QWidget*> windows, std::function<void()> work);

    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    std::vector<QPointer<QWidget>> m_waiting;
    std::function<void()> m_work;
    QTimer m_fallback;
    bool m_done = false;
};
