#pragma once
// The program's windows and settings, and the start-up that brings them up in order:
// the board first, whose creation blanks the cells, applies the model's defaults
// (creating the options dialog, whose pages wait for its first showing), shows the
// console, places both windows, rounds the board and finally reads the settings
// file.
#include "app/CommandLine.h"
#include "app/ViewSettings.h"
#include "route/RouteState.h"
#include "settings/OptionSettings.h"

#include <QString>
#include <functional>
#include <memory>

class Clock;
class BoardMenu;
class BoardView;
class LastRide;
class Form1;
class frmCtl;
class frmOption;
class RideTool;

namespace mdlQ_Tape {
class Tape;
}

class Startup {
public:
    // settingsFile: where the settings are read and written (beside the program);
    // the board is shown as the view file says, or as the command line says for
    // this run. firstStart, when given, adjusts the model's defaults before the
    // options dialog takes them; the settings file, when there is one, is read
    // afterwards as always. clock: the time the lamp test, waited sounds and the
    // strip run on; without one, the program's own real clock.
    explicit Startup(const QString& settingsFile, const CommandLine& commandLine = {},
                     const QString& viewFile = ViewSettings::defaultFilePath(),
                     const std::function<void(OptionSettings&)>& firstStart = {}, Clock* clock = nullptr);
    ~Startup();

    Form1& board() { return *m_board; }
    frmCtl& console() { return *m_console; }
    frmOption& options() { return *m_options; }
    OptionSettings& settings() { return m_settings; }
    Clock& clock() { return *m_clock; }
    // The route on the board and the announcement tape.
    RouteState& route() { return m_route; }
    mdlQ_Tape::Tape& tape() { return *m_tape; }
    BoardView& view() { return *m_view; }
    BoardMenu& boardMenu() { return *m_boardMenu; }
    // The automatic ride, its window 自動運行 (board menu, F5) and its remote commands.
    RideTool& rideTool() { return *m_rideTool; }
    // Where the ride was; the program takes it up once it runs (LastRide::resume).
    LastRide& lastRide() { return *m_lastRide; }

private:
    // The board menu's "運賃データを編集...": the editor on the route on the board.
    void editRouteOnBoard();
    // The board menu's "動画に書き出す...": the route on the board, from its section.
    void renderRouteOnBoard();
    void showConsole();
    void placeWindows();

    std::unique_ptr<Clock> m_ownClock;
    Clock* m_clock;
    OptionSettings m_settings;
    RouteState m_route;
    std::unique_ptr<mdlQ_Tape::Tape> m_tape;
    std::unique_ptr<Form1> m_board;
    std::unique_ptr<frmOption> m_options;
    std::unique_ptr<frmCtl> m_console;
    std::unique_ptr<BoardView> m_view;
    std::unique_ptr<BoardMenu> m_boardMenu;
    std::unique_ptr<RideTool> m_rideTool;
    std::unique_ptr<LastRide> m_lastRide;
};
