#include "ride/RideTool.h"

#include "ride/AutoRide.h"
#include "ride/ConsoleRide.h"
#include "ride/RideWindow.h"

#include <QShortcut>

RideTool::RideTool(Clock& clock, frmCtl& console, const OptionSettings& settings, const QString& runFile)
    : m_console(std::make_unique<ConsoleRide>(console, settings)),
      m_ride(std::make_unique<AutoRide>(clock, *m_console)), m_runFile(runFile), m_clock(clock)
{
}

RideWindow& RideTool::window()
{
    if (!m_window)
        m_window = std::make_unique<RideWindow>(m_clock, *m_ride, *m_console, m_runFile);
    return *m_window;
}

void RideTool::addOpenKey(QWidget& window)
{
    auto* key = new QShortcut(OpenKey, &window);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &RideTool::showWindow);
}

RideTool::~RideTool()
{
    // The window and the ride go before the console they use.
    m_window.reset();
    m_ride.reset();
}

void RideTool::showWindow()
{
    window().showOrRaise();
}

RideRemote::Reply RideTool::remote(const QString& arguments)
{
    // The window holds the run file's choices and shows and keeps what a command changes.
    window();
    return RideRemote::run(*m_ride, *m_console, arguments);
}
