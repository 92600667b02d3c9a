#include "route/Presentation.h"

#include "base/Cp932.h"
#include "base/Wait.h"
#include "companion/LVP4Res.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/DataIo.h"
#include "route/PreviewBox.h"
#include "stopname/ChimeiCtl_A.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace Presentation {

namespace {

constexpr int FareCells = 40;
constexpr int ColumnCount = 150;

enum InfoDigit { Position = 0, Ticket = 1, Route = 2, Data = 3, CountFromZero = 4, DataColumn = 4 };

bool validCellIndex(int index)
{
    return index >= -1 && index < FareCells;
}


void drawPreview(const Stage& stage, const FareRow& fares, int row)
{
    stage.preview.Cls();
    const OptionSettings& s = stage.settings;
    if (!s.chkUseSeiriPrev)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QPainter painter(&stage.preview.buffer());
    LVP4Res::LV4_DrawSeiriken(Cp932::fromUnicode(s.txtSeiriPlgDir), &painter,
                              Cp932::fromUnicode(fares.StopName),
                              Cp932::fromUnicode(TicketDateText(s, stage.routeSetDate, now)),
                              Cp932::fromUnicode(now.toString(QStringLiteral("HH:mm:ss"))),
                              std::int32_t(DataIo::FileStemOf(DataIo::RouteNumber).toLongLong()),
                              fares.TicketNumber, std::int16_t(row), std::int16_t(stage.company));
    painter.end();
    stage.preview.update();
}

} // namespace

const char* OverflowError::what() const noexcept
{
    return "オーバーフローしました。";
}

std::int64_t LateNightFare(std::int16_t v, bool lateNight, FareOverflow overflow)
{
    if (!lateNight || v == -1)
        return v;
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
    auto add = [&](int digit, Variant value) {
        if (s.Check3[digit] && validCellIndex(s.Combo4[digit]))
            writes.push_back({s.Combo4[digit] + 1, std::move(value)});
    };
    add(Position, Variant(s.Check3[CountFromZero] ? rowNumber - 1 : rowNumber));
    add(Ticket, Variant(int(row.TicketNumber)));
    add(Route, Variant(routeNumber));
    const int column = s.Combo4[DataColumn] + 1;
    if (column >= 1 && column <= ColumnCount)
        add(Data, Variant(int(row.Columns[column])));
    return writes;
}

QString TicketDateText(const OptionSettings& s, const QString& routeSetDate, const QDateTime& now)
{
    if (s.Option4(1))
        return routeSetDate;
    if (s.Option4(2))
        return s.Label10;
    return now.date().toString(QStringLiteral("MM-dd-yyyy"));
}

void DispData(const Stage& stage, int row, FareOverflow overflow)
{
    const FareRow& fares = DataIo::FareTable.at(row);
    WriteCells(stage.board, stage.settings,
               {fares, row, DataIo::SectionNumber, DataIo::RouteNumber, stage.lateNight}, overflow);
    drawPreview(stage, fares, row);
    Wait::processPendingEvents();
    stage.board.ChimeiCtl->SetChimei(fares.StopName);
}

void WriteCells(Form1& board, const OptionSettings& settings, const CellsOfRow& cells,
                FareOverflow overflow)
{
    for (int k = std::max(cells.section, 1); k <= FareCells; ++k)
        board.Degit[k]->setValue(Variant(LateNightFare(cells.fares.Columns[k], cells.lateNight, overflow)));
    for (const CellWrite& w : InformationDigits(settings, cells.fares, cells.rowNumber, cells.routeNumber))
        board.Degit[w.cell]->setValue(w.value);
}

void ClearBoard(Form1& board)
{
    board.ChimeiCtl->SetChimei(QString());
    for (int k = 1; k <= FareCells; ++k)
        board.Degit[k]->ResetDegit(false);
    board.Timer1->stop();
    for (Q_Degit* clock : board.TimeDegit)
        clock->setValue(Variant(QString()));
}

} // namespace Presentation
