#pragma once
// The running program's end of `ruvano --send`: the local server, whose lines are
// carried out on the console as its buttons would, and whose watching clients hear the
// board's events.
#include "app/RemoteConsole.h"
#include "app/RemoteServer.h"
#include "app/RemoteWatch.h"

class RemoteChannel {
public:
    RemoteChannel(frmCtl& console, Form1& board, ViewCommands views = {});

    // Listens on the instance's socket; false (and the program runs on without the
    // channel) when that cannot be had.
    bool open(const QString& socketPath);

    RemoteConsole& console() { return m_console; }
    RemoteServer& server() { return m_server; }

private:
    RemoteConsole m_console;
    RemoteServer m_server;
    RemoteWatch m_watch;
};
