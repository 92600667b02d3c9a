/*
 * An event filter on the windows takes them off a waiting list as they first paint, while a
 * single-shot timer sets the limit. Whichever ends first gets to run(), and m_done makes a later
 * call return without effect.
 */
#include "app/AfterFirstFrame.h"

#include <QEvent>

namespace {
constexpr int kFallbackMs = 1000;
} // namespace

AfterFirstFrame::AfterFirstFrame(std::vector<QWidget*> windows, std::function<void()> work)
    : m_work(std::move(work))
{
    for (QWidget* window : windows) {
        m_waiting.emplace_back(window);
        window->installEventFilter(this);
    }
    m_fallback.setSingleShot(true);
    connect(&m_fallback, &QTimer::timeout, this, &AfterFirstFrame::run);
    m_fallback.start(kFallbackMs);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_done) {
        watched->removeEventFilter(this);
        // A window destroyed before it painted leaves a null entry, which goes out here with the
        // next paint of another window.
        std::erase_if(m_waiting, [watched](const QPointer<QWidget>& w) { return w.isNull() || w == watched; });
        // The work starts once the last first frame has been painted and put on the screen.
        if (m_waiting.empty())
            QTimer::singleShot(0, this, &AfterFirstFrame::run);
    }
    return false;
}

void AfterFirstFrame::run()
{
    if (m_done)
        return;
    // Set before m_work is called, so that a call of run() arriving during the work returns at
    // once.
    m_done = true;
    m_fallback.stop();
    for (const QPointer<QWidget>& window : m_waiting)
        if (window)
            window->removeEventFilter(this);
    m_waiting.clear();
    m_work();
}
