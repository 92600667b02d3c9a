#include "ride/ConsoleRide.h"

#include "route/DataIo.h"
#include "route/RouteSetting.h"
#include "route/frmCtl.h"
#include "route/ConsoleButton.h"
#include "settings/OptionSettings.h"
#include "sound/mdlQ_Tape.h"

#include <QPushButton>

ConsoleRide::ConsoleRide(frmCtl& console, const OptionSettings& settings)
    : m_console(console), m_settings(settings)
{
}

bool ConsoleRide::routeIsSet() const
{
    return DataIo::RowCount > 0;
}

int ConsoleRide::currentRow() const
{
    return DataIo::CurrentRow;
}

int ConsoleRide::rowCount() const
{
    return DataIo::RowCount;
}

QString ConsoleRide::fareFile() const
{
    return DataIo::FarePath(RouteSetting::WithSeparator(m_settings.Text2[0]), DataIo::RouteFileStem);
}

QString ConsoleRide::stopName(int row) const
{
    return row >= 0 && row < DataIo::RowCount ? DataIo::FareTable.at(row + 1).StopName : QString();
}

void ConsoleRide::step(std::function<void(bool taken)> done)
{
    const bool tapeLoaded = m_console.cmdTapeNext->isEnabled() && mdlQ_Tape::GetTapeCount() > 0;
    QPushButton* button = tapeLoaded ? m_console.cmdTapeNext : static_cast<QPushButton*>(m_console.Command2[1]);
    if (!button->isEnabled()) {
        done(false);
        return;
    }
    button->click();
    m_console.whenCommandsDone([done] { done(true); });
}
