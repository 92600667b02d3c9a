/*
 * Joins the local server to the console: each received line is handled there, and its reply goes
 * back as an ok flag and a text.
 */
#include "app/RemoteChannel.h"

RemoteChannel::RemoteChannel(frmCtl& console, Form1& board, ViewCommands views)
    : m_console(console, board, std::move(views)),
      m_server([this](const QString& line, const RemoteServer::Reply& reply) {
          m_console.handle(line, [reply](const RemoteConsole::Reply& r) { reply(r.ok, r.text); });
      }),
      m_watch(console, board, m_server)
{
}

bool RemoteChannel::open(const QString& socketPath)
{
    return !socketPath.isEmpty() && m_server.listen(socketPath);
}
