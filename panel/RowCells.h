#pragma once
// The cells that one row of the fare table lights on the board: the fares from the
// starting section on (doubled on late-night fares) and the information digits over
// them. The console's presentation and the editor's preview both write them.
#include "base/Variant.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <vector>

struct FareRow;
class Form1;
class OptionSettings;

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
