/*
 * Lets an automatic ride read the console's route state and press its buttons. step() chooses a
 * button, clicks it and answers through done: an empty text once the queued commands have
 * finished, or the reason from whyNot() when it cannot press.
 */
#include "ride/ConsoleRide.h"

#include "route/ConsoleButton.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"
#include "settings/OptionSettings.h"
#include "sound/Tape.h"

#include <QApplication>
#include <QPushButton>

ConsoleRide::ConsoleRide(frmCtl& console, const OptionSettings& settings) : m_console(console), m_settings(settings)
{
}

bool ConsoleRide::routeIsSet() const
{
    return !m_console.routeState().RouteNumber.isEmpty() && m_console.routeState().RowCount > 0;
}

int ConsoleRide::currentRow() const
{
    return m_console.routeState().CurrentRow;
}

int ConsoleRide::rowCount() const
{
    return m_console.routeState().RowCount;
}

QString ConsoleRide::fareFile() const
{
    return RouteState::FarePath(m_settings.fareFolder(), m_console.routeState().RouteFileStem);
}

QString ConsoleRide::stopName(int row) const
{
    // Rows count from 0 here but the table is read from 1, so row 0 takes entry 1; a row out of
    // range gives an empty name.
    return row >= 0 && row < rowCount() ? m_console.routeState().FareTable.at(row + 1).StopName : QString();
}

QString ConsoleRide::whyNot() const
{
    if (!m_console.isEnabled() || QApplication::activeModalWidget())
        return QStringLiteral("ダイアログが開いているため送れません。");
    if (m_console.Check1->isChecked())
        return QStringLiteral("表示消去中のため送れません。");
    return QStringLiteral("データ送りが押せません。");
}

void ConsoleRide::step(std::function<void(const QString& refusal)> done)
{
    const mdlQ_Tape::Tape& tape = m_console.tape();
    const bool entryToCome = m_console.cmdTapeNext->isEnabled() && tape.GetTapePosition() < tape.GetTapeCount();
    QAbstractButton* button = entryToCome ? static_cast<QAbstractButton*>(m_console.cmdTapeNext) : m_console.Command2[1];
    // click() does nothing on a disabled button, so a refusal is found beforehand. done then runs
    // before step() returns.
    if (!m_console.isEnabled() || QApplication::activeModalWidget() || !button->isEnabled()) {
        done(whyNot());
        return;
    }
    button->click();
    m_console.whenCommandsDone([done] { done({}); });
}
