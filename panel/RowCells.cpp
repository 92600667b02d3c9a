/*
 * Turns one row of fares into cell values and puts them on the board's model. WriteCells lays down
 * the fares through LateNightFare first and then the digits InformationDigits picks, so where both
 * name a cell the digit stays. Nothing is kept here between calls. An OverflowError leaves
 * WriteCells midway, with the cells before the failing one already written.
 */
#include "panel/RowCells.h"

#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "routedata/FareRow.h"
#include "settings/OptionSettings.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace Presentation {

namespace {

constexpr int FareCells = 40;
constexpr int ColumnCount = 150;

// Cell 0 is the hidden cell a list with nothing chosen names.
bool validCell(int cell)
{
    return cell >= 0 && cell <= FareCells;
}

} // namespace

const char* OverflowError::what() const noexcept
{
    return "オーバーフローしました。";
}

std::int64_t LateNightFare(std::int16_t v, bool lateNight, FareOverflow overflow)
{
    // The marker must pass undoubled: as -2 it would no longer be recognised.
    if (!lateNight || v == -1)
        return v;
    // Widened before doubling, so 20000 gives 40000 rather than wrapping; that is above 32767, so
    // Report throws and ShowFullFare returns 40000.
    const std::int64_t doubled = 2 * std::int64_t(v);
    const bool fits = doubled >= std::numeric_limits<std::int16_t>::min()
        && doubled <= std::numeric_limits<std::int16_t>::max();
    if (!fits && overflow == FareOverflow::Report)
        throw OverflowError();
    return doubled;
}

std::vector<CellWrite> InformationDigits(const OptionSettings& s, const FareRow& row,
                                         int rowNumber, const QString& routeNumber)
{
    std::vector<CellWrite> writes;
    using Digit = OptionSettings::InformationDigit;
    // Writes keep the order of the add calls, so of two digits placed on the same cell the later
    // one wins.
    auto add = [&](Digit digit, Variant value) {
        const OptionSettings::InformationCell place = s.informationDigit(digit);
        if (place.shown && validCell(place.cell))
            writes.push_back({place.cell, std::move(value)});
    };
    add(Digit::Position, Variant(s.positionCountsFromZero() ? rowNumber - 1 : rowNumber));
    add(Digit::TicketNumber, Variant(int(row.TicketNumber)));
    add(Digit::RouteNumber, Variant(routeNumber));
    // Checked before Columns is indexed; 0 or 151 adds no digit.
    const int column = s.informationColumn();
    if (column >= 1 && column <= ColumnCount)
        add(Digit::DataColumn, Variant(int(row.Columns[std::size_t(column)])));
    return writes;
}

void WriteCells(Form1& board, const OptionSettings& settings, const CellsOfRow& cells,
                FareOverflow overflow)
{
    // A section of 0 or less starts at cell 1, and one above 40 writes no fare. Cells before the
    // section keep what they showed.
    for (int k = std::max(cells.section, 1); k <= FareCells; ++k)
        board.model().cell(k).setValue(Variant(LateNightFare(cells.fares.Columns[k], cells.lateNight, overflow)));
    for (const CellWrite& w : InformationDigits(settings, cells.fares, cells.rowNumber, cells.routeNumber))
        board.model().cell(w.cell).setValue(w.value);
}

void ClearBoard(Form1& board)
{
    board.model().strip().SetChimei(QString());
    // Starts at 1, so the hidden cell 0 is not reset.
    for (int k = 1; k <= FareCells; ++k)
        board.model().cell(k).ResetDegit(false);
    board.Timer1->stop();
    for (int i = 0; i < 2; ++i)
        board.model().clock(i).setValue(Variant(QString()));
}

} // namespace Presentation
