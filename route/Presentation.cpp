/*
 * Shows one fare-table row. DispData writes the board's cells, has the ticket preview redrawn,
 * lets pending events run and only then sets the stop name on the strip. The preview is painted by
 * the ticket plug-in into the box's buffer, with the date that TicketDateText picks from the
 * settings.
 */
#include "route/Presentation.h"

#include "base/Cp932.h"
#include "base/Wait.h"
#include "companion/LVP4Res.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"
#include "route/RouteState.h"
#include "route/PreviewBox.h"

#include <QPainter>

namespace Presentation {

namespace {


void drawPreview(const Stage& stage, const FareRow& fares, int row, const QString& routeNumber)
{
    // Cleared before the setting is checked, so a preview that is switched off leaves a white box,
    // not the last ticket.
    stage.preview.Cls();
    const OptionSettings& s = stage.settings;
    if (!s.ticketPreviewShown())
        return;
    // One clock reading serves both date and time, so the two cannot straddle midnight.
    const QDateTime now = QDateTime::currentDateTime();
    QPainter painter(&stage.preview.buffer());
    LVP4Res::LV4_DrawSeiriken(Cp932::fromUnicode(s.ticketPluginFile()), &painter,
                              Cp932::fromUnicode(fares.StopName),
                              Cp932::fromUnicode(TicketDateText(s, stage.routeSetDate, now)),
                              Cp932::fromUnicode(now.toString(QStringLiteral("HH:mm:ss"))),
                              std::int32_t(RouteState::FileStemOf(routeNumber).toLongLong()),
                              fares.TicketNumber, std::int16_t(row), std::int16_t(stage.company));
    painter.end();
    // Painting into the buffer does not notify the widget, so the repaint is requested here.
    stage.preview.update();
}

} // namespace

QString TicketDateText(const OptionSettings& s, const QString& routeSetDate, const QDateTime& now)
{
    switch (s.ticketDate()) {
    case OptionSettings::TicketDate::RouteSetDay:
        return routeSetDate;
    case OptionSettings::TicketDate::Fixed:
        return s.fixedTicketDate();
    case OptionSettings::TicketDate::Today:
        break;
    }
    return now.date().toString(QStringLiteral("MM-dd-yyyy"));
}

void DispData(const Stage& stage, const RouteState& route, int row, FareOverflow overflow)
{
    // at() throws for a row above 301, but row 0 passes and gives the unused entry.
    const FareRow& fares = route.FareTable.at(row);
    WriteCells(stage.board, stage.settings, {fares, row, route.SectionNumber, route.RouteNumber, stage.lateNight},
               overflow);
    drawPreview(stage, fares, row, route.RouteNumber);
    Wait::processPendingEvents();
    stage.board.model().strip().SetChimei(fares.StopName);
}

} // namespace Presentation
