// The apply step of the options dialog: the settings become the board's look.
#include "options/frmOption.h"

#include "options/ConsoleLink.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"

#include <QLabel>

namespace {

void setDigitColours(DegitCell& digit, const OptionSettings& s)
{
    digit.setBackColor(s.Command8[0]);
    digit.setBaseForeColor(s.Command8[1]);
    digit.setDegitForeColor(s.Command8[2]);
}

} // namespace

// Works from the settings record alone, so the dialog's pages need not have been built.
void frmOption::SetProp()
{
    const OptionSettings& s = m_settings;
    for (int i = 1; i <= 40; ++i)
        m_board.model().setLabelVisible(i, s.Check1 != 0);

    mdlModel::SeirikenNumSet(m_board, s.Combo2, s.Check2);

    const int backlight = m_console ? m_console->BacklightIndex() : -1;
    // The check keeps the index inside the three colours. State 1 takes Command5[1]; without a
    // console, or with no button on (-1), the labels turn black.
    const OleColor labelColour = (backlight >= 0 && backlight <= 2) ? s.Command5[backlight] : RGB(0, 0, 0);
    m_board.setLabelsForeColor(labelColour);

    // Cells and labels count from 1, the two clock digits from 0.
    for (int i = 1; i <= 40; ++i)
        setDigitColours(m_board.model().cell(i), s);
    for (int i = 0; i < 2; ++i)
        setDigitColours(m_board.model().clock(i), s);

    ChimeiStrip* strip = &m_board.model().strip();
    strip->setBackColor(s.Command9[0]);
    strip->setForeColor(s.Command9[1]);
    strip->setFontMode(s.Combo3);
    strip->setFontBold(s.Check4 == 1);

    // Comes after the label colour is set, since the click itself sets picture and label colour.
    if (m_console)
        m_console->Option4_Click(backlightForClick());
}

// The backlight state to re-apply: OFF, else ON1, else ON2.
int frmOption::backlightForClick() const
{
    const int index = m_console ? m_console->BacklightIndex() : -1;
    // Both 2 and -1 give 2, so with no button on, ON2 is applied.
    return (index == 0 || index == 1) ? index : 2;
}
