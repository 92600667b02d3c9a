#pragma once
// Presenting one row of the fare table on the console's board: its cells (RowCells),
// the ticket preview and the stop name.
#include "panel/RowCells.h"

#include <QDateTime>
#include <QString>

class PreviewBox;
class RouteState;

namespace Presentation {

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

} // namespace Presentation
