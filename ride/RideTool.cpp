#include "ride/RideTool.h"

#include "ride/AutoRide.h"
#include "ride/ConsoleRide.h"
#include "ride/RideWindow.h"

#include <QShortcut>

RideTool::RideTool(Clock& clock, frmCtl& console, const OptionSettings& settings, const QString& runFile)
    : m_console(std::make_unique<ConsoleRide>(console, settings)),
      m_ride(std::make_unique<AutoRide>(clock, *m_console)),
      m_window(std::make_unique<RideWindow>(clock, *m_ride, *m_console, runFile))
{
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
    m_window->showOrRaise();
}

RideRemote::Reply RideTool::remote(const QString& arguments)
{
    return RideRemote::run(*m_ride, *m_console, arguments);
}
