#pragma once
// Carries out the commands that arrive from outside as the console's own buttons: a
// command clicks the button it stands for, through the console's command queue, and
// is refused with a reason where the button could not be pressed (a dialog open, the
// display cleared, nothing loaded). The reply follows once the command has run.
#include "app/RemoteCommand.h"
#include "base/widgets/MessageBox.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>

class Form1;
class frmCtl;
class QAbstractButton;
class RideTool;

// The board's view commands, filled in by whoever owns the view. setZoom returns the
// zoom taken, smaller than asked where that does not fit the screen.
struct ViewCommands {
    std::function<int(int)> setZoom;
    std::function<void(bool)> setFullScreen;
    std::function<bool()> fullScreen;  // for "fullscreen" without on/off
};

class RemoteConsole {
public:
    struct Reply {
        bool ok = false;
        QString text;  // the status JSON, or the reason of a refusal
    };
    using Respond = std::function<void(const Reply&)>;

    RemoteConsole(frmCtl& console, Form1& board, ViewCommands views = {});

    // "auto start|stop|speed N|status" lines go to the automatic ride; without one they
    // are refused as unknown commands.
    void setRide(RideTool* ride) { m_ride = ride; }

    // Reads one command line and carries it out; respond is called exactly once.
    void handle(const QString& line, const Respond& respond);
    void run(const RemoteCommand& command, const Respond& respond);

    // Route, section, row, stop name, late-night, display cleared and backlight.
    QString statusJson() const;

private:
    QAbstractButton* buttonFor(const RemoteCommand& command) const;
    QString whyDisabled(const RemoteCommand& command) const;
    void press(const RemoteCommand& command, QAbstractButton* button);
    void runView(const RemoteCommand& command, const Respond& respond);
    void raiseWindows();
    void pressAndReply(const RemoteCommand& command, QAbstractButton* button, const Respond& respond);
    void refuseOldestWaiting(const QString& reason);

    // A command waiting for its reply; answered once, by its end or by a message box.
    struct Waiting {
        Respond respond;
        bool answered = false;
    };

    frmCtl& m_console;
    Form1& m_board;
    ViewCommands m_views;
    RideTool* m_ride = nullptr;
    std::deque<std::shared_ptr<Waiting>> m_waiting;
    // A box shown while commands run is the refusal of the oldest one still waiting:
    // the sender hears its text at once rather than when someone closes the box.
    MessageBox::Watch m_boxes{[this](const MessageBox::Shown& box) { refuseOldestWaiting(box.text); }};
};
