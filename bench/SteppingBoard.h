#pragma once
// The board and console that the stepping benchmarks drive: a 45-section route whose
// stop names alternate between a long one that scrolls and a short one that does not,
// with fares that grow with the distance travelled, set on the keypad from section 1;
// each step goes one stop forward, turning at either end of the route.
#include "base/Clock.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "route/ConsoleButton.h"
#include "route/RouteState.h"
#include "routedata/FareFile.h"
#include "route/frmCtl.h"
#include "settings/OptionSettings.h"
#include "sound/Tape.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

class SteppingBoard {
public:
    static constexpr int Sections = 45;

    SteppingBoard()
    {
        writeRoute(m_dir.filePath(QStringLiteral("12.hy3")));
        options.setConsole(&console);
        console.setOptionsDialog(&options);
        board.show();
        console.show();
        // Route 12 from section 1, on the keypad.
        for (int k : {10, 1, 2, 11, 1})
            console.CommandButton1[std::size_t(k)]->click();
        console.Command1[1]->click();
    }

    // Clicks "データ送り", or "データ戻し" on the way back.
    void clickStep()
    {
        if (route.CurrentRow == route.RowCount - 1)
            m_direction = 0;
        else if (route.CurrentRow == 0)
            m_direction = 1;
        console.Command2[std::size_t(m_direction)]->click();
    }

private:
    static void writeRoute(const QString& path)
    {
        std::vector<FareRow> rows(Sections);
        for (int r = 1; r <= Sections; ++r) {
            FareRow& row = rows[std::size_t(r - 1)];
            row.StopName = r % 2 ? QStringLiteral("駅前バスターミナル%1").arg(r) : QStringLiteral("本町%1").arg(r);
            row.TicketNumber = std::int16_t(r);
            for (int k = 1; k <= FareFile::ColumnCount; ++k)
                row.Columns[std::size_t(k)] = std::int16_t(k <= r ? 150 + 10 * (r - k) : 0);
        }
        FareFile::writeFile(path, rows);
    }

    QTemporaryDir m_dir;
    OptionSettings m_settings = [this] {
        OptionSettings s;
        s.Text2 = {m_dir.path(), m_dir.path()};
        return s;
    }();
    int m_direction = 1;

public:
    Clock clock;
    RouteState route;
    mdlQ_Tape::Tape tape{m_settings, clock};
    Form1 board;
    frmOption options{m_settings, board};
    frmCtl console{board, m_settings, route, tape, clock};
};
