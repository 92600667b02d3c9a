#include "ride/RideTool.h"

#include "ride/AutoRide.h"
#include "ride/ConsoleRide.h"
#include "ride/RideWindow.h"

#include <QShortcut>

RideTool::RideTool(Clock& clock, frmCtl& console, const OptionSettings& settings, const QString& runFile,
                   const std::vector<QWidget*>& windowsWithKey)
    : m_console(std::make_unique<ConsoleRide>(console, settings)),
      m_ride(std::make_unique<AutoRide>(clock, *m_console)),
      m_window(std::make_unique<RideWindow>(*m_ride, *m_console, runFile))
{
    for (QWidget* w : windowsWithKey) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_F5), w);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, &RideTool::showWindow);
    }
}

RideTool::~RideTool()
{
    // The window and the ride go before the console they use.
    m_window.reset();
    m_ride.reset();
}

void RideTool::showWindow()
{
    m_window->showOrRaise();
}

RideRemote::Reply RideTool::remote(const QString& arguments)
{
    return RideRemote::run(*m_ride, *m_console, arguments);
}
