#pragma once
// The driver's console "集中操作盤": route entry by digit lists or keypad, data
// stepping, display clear, late-night fares, backlight, announcement tape, strip
// sliders, options and version buttons, and the ticket preview that folds out.
#include "options/ConsoleLink.h"
#include "route/CommandQueue.h"
#include "route/Presentation.h"
#include "route/RouteSetting.h"

#include <QWidget>
#include <array>
#include <functional>

class Clock;
class DigitWheel;
class RouteState;
class TapeGroup;
class Form1;
class frmOption;
class OptionSettings;
class PreviewBox;
class ConsoleButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace mdlQ_Tape {
class Tape;
}

class frmCtl : public QWidget, public ConsoleLink {
    Q_OBJECT
public:
    // The console runs route on board, announces with tape, and waits on clock (the
    // lamp test, waited sounds).
    frmCtl(Form1& board, OptionSettings& settings, RouteState& route, mdlQ_Tape::Tape& tape, Clock& clock,
           QWidget* parent = nullptr);

    // The options dialog that "設定..." shows and whose settings the exit saves.
    void setOptionsDialog(frmOption* options);
    // Where the exit writes the settings file (the file beside the program by default).
    void setSettingsFilePath(const QString& path);
    // The last step of the exit; ends the event loop by default.
    void setEndProgram(std::function<void()> end);
    // Ends the program as the exit question's "はい" does, without the question (after
    // the command that runs now, if any).
    void exitWithoutQuestion();

    // The window's load step: board caption, rounded keys, announcement start-up.
    void Form_Load();

    // ConsoleLink.
    int BacklightIndex() const override;
    void Option4_Click(int index) override;
    // The current stop name drawn again on the strip, as after the options dialog.
    void RedrawChimei();
    void GetCtrlDataInfo(CtrlDataInfo& info) const override;
    void SetCtrlDataInfo(const CtrlDataInfo& info) override;
    QComboBox* CompanyList() override;
    void SetPreviewSize(int width, int height) override;

    // A route setting of routeNumber and section as the keypad's "リセット" does once
    // they are keyed in (without the keys' sounds), then row (1..301) shown as the
    // route's own when the route has it: the start where the last ride was. Runs after
    // the commands before it.
    void ResumeRide(const QString& routeNumber, int section, int row);

    // Presents row (1..301) on the board, the strip and the ticket preview.
    void DispData(int row, Presentation::FareOverflow overflow = Presentation::FareOverflow::ShowFullFare);

    RouteSetting& routeSetting() { return m_route; }
    const RouteState& routeState() const { return m_routeState; }
    mdlQ_Tape::Tape& tape() { return m_tape; }
    // Calls then when the commands started by the buttons so far have all finished,
    // so that a caller from outside learns when what it clicked was carried out.
    void whenCommandsDone(std::function<void()> then) { m_commands.whenIdle(std::move(then)); }
    // Index of the entry pane in front (0 lists, 1 keypad).
    int FrontPane() const;

    // Controls, named as their object names.
    std::array<QFrame*, 2> Frame1{};
    std::array<QPushButton*, 12> CommandButton1{};
    std::array<QLabel*, 3> Label2{};
    std::array<DigitWheel*, 5> List2{};
    std::array<DigitWheel*, 3> List3{};
    std::array<QPushButton*, 2> Command1{};
    QPushButton* Check1 = nullptr;
    std::array<ConsoleButton*, 2> Command2{};
    QGroupBox* grpQ_Tape = nullptr;
    QPushButton* cmdTapeBack = nullptr;
    QPushButton* cmdTapeNext = nullptr;
    QPushButton* cmdTapeStop = nullptr;
    QPushButton* cmdTapeSet = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QPushButton*, 3> Option4{};
    QFrame* Frame6 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QScrollBar*, 2> HScroll1{};
    std::array<QLabel*, 2> Label1{};
    QCheckBox* Check2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Check4 = nullptr;
    QLabel* Label4 = nullptr;
    PreviewBox* picSeirikenPrev = nullptr;
    QComboBox* Combo1 = nullptr;
    QMenu* MnuHide = nullptr;
    QAction* MnuHideCopy = nullptr;

signals:
    // A route setting has set the route and its section (before its lamp test).
    void routeSet();
    // Row (1..301) has been presented.
    void rowShown(int row);
    // Display clear switched on, or off again.
    void displayCleared(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The exit question, for a close request on this window or on the board.
    void askToExit();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The client area as laid out, and its width with the preview folded out.
    static constexpr int FoldedInWidthTwips = 5295;
    static constexpr int FoldedOutWidthTwips = 8910;
    static constexpr int ClientHeightTwips = 2595;

    // Layout (frmCtlLayout.cpp).
    void buildWindow();
    void buildListPane();
    void buildKeypadPane();
    void buildSteppingControls();
    void buildTapeGroup();
    void buildBacklightFrame();
    void buildSliderFrame();
    void buildPreviewPart();
    void buildShortcuts();
    void connectHandlers();

    // Route entry and route setting (RouteReset.cpp).
    void CommandButton1_Click(int k);
    void List2_Click();
    void List3_Click();
    void Frame1_DblClick(int i);
    void Command1_Click(int i);
    void runRouteSetting(int i);
    void finishRouteSetting();
    void keyInRoute(const QString& routeNumber, int section);
    RouteSetting::Entry takeEntry(int i) const;

    // Stepping and display clear.
    void Command2_Click(int i);
    void Check1_Click(bool on);
    void ClearDisplay();
    void RestoreDisplay();
    void setSteppingControlsEnabled(bool enabled);
    void cmdTapeNext_Click();
    void cmdTapeBack_Click();

    // Other handlers.
    void HScroll1_Change(int i);
    void Check4_Click(bool on);
    void Command4_Click();
    void Command8_Click();
    void picSeirikenPrev_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void MnuHideCopy_Click();
    void Shutdown();
    void setWindowWidthTwips(int twips);
    void keepOnScreen(bool foldedOut);
    void placeFolded(bool foldedOut, const QPoint& anchor);

    Form1& m_board;
    OptionSettings& m_settings;
    RouteState& m_routeState;
    mdlQ_Tape::Tape& m_tape;
    Clock& m_clock;
    TapeGroup* m_tapeGroup = nullptr;
    frmOption* m_options = nullptr;
    QString m_settingsFilePath;
    std::function<void()> m_endProgram;
    RouteSetting m_route;
    CommandQueue m_commands;
    QButtonGroup* m_backlight = nullptr;
    int m_foldOutShift = 0;  // how far a fold-out at the screen edge moved the window left
    bool m_refitFoldOut = false; // a fold-out restored before the window had its frame
    QPoint m_placedAt;       // where the last fold-out or fold-in put the window
};
