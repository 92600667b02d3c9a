#pragma once
// Presenting one row of the fare table: the fares from the starting section on, the
// information digits over them, the ticket preview and the stop name.
#include "base/Variant.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <exception>
#include <vector>

struct FareRow;
class Form1;
class OptionSettings;
class PreviewBox;
class RouteState;

namespace Presentation {

// What a doubled fare that leaves 16 bits does. A route setting reports it as a
// failure (OverflowError); a step or the end of display clear shows the full doubled
// fare, which is the fare the driver must charge.
enum class FareOverflow { Report, ShowFullFare };

// The failure a route setting reports for a doubled fare beyond 16 bits.
class OverflowError : public std::exception {
public:
    const char* what() const noexcept override;
};

// The value fare cell shows for column value v: doubled on late-night fares, except
// the marker -1.
std::int64_t LateNightFare(std::int16_t v, bool lateNight, FareOverflow overflow);

struct CellWrite {
    int cell;
    Variant value;
};

// The information digits of the options, in their order; each overrides its cell. A
// cell list with nothing chosen names the hidden cell 0; a data digit with no column
// chosen (or any index outside its list) writes nothing.
std::vector<CellWrite> InformationDigits(const OptionSettings& settings, const FareRow& row,
                                         int rowNumber, const QString& routeNumber);

// The date printed on the ticket: "MM-dd-yyyy" of now, the date kept at route setting,
// or the fixed date.
QString TicketDateText(const OptionSettings& settings, const QString& routeSetDate,
                       const QDateTime& now);

// Everything a presentation writes to.
struct Stage {
    Form1& board;
    const OptionSettings& settings;
    PreviewBox& preview;
    bool lateNight;            // the console's late-night switch
    int company;               // selected index of the console's company list, -1 none
    const QString& routeSetDate;
};

// Presents row (1..301) of the route's fare table.
void DispData(const Stage& stage, const RouteState& route, int row, FareOverflow overflow);

// The cells of one presentation, without the preview and the strip: the fares of the
// row from the starting section to cell 40, then the information digits over them.
// rowNumber is the row's place on the route (1..301).
struct CellsOfRow {
    const FareRow& fares;
    int rowNumber;
    int section;               // first fare cell written
    const QString& routeNumber;
    bool lateNight;
};
void WriteCells(Form1& board, const OptionSettings& settings, const CellsOfRow& cells,
                FareOverflow overflow);

// Blanks every fare cell and the strip, and stops the clock.
void ClearBoard(Form1& board);

} // namespace Presentation
