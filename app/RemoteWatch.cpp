/*
 * Turns signals of the console, the board's model and the tape into JSON lines and writes them to
 * the server's feeds. The constructor sets the word that opens a feed and makes the connections;
 * the handlers gather their fields and pass them to send, which drops the event while no feed is
 * open. The destructor still writes through the server, so the server must outlive this object.
 */
#include "app/RemoteWatch.h"

#include "app/RemoteClient.h"
#include "app/RemoteServer.h"
#include "panel/BoardModel.h"
#include "panel/DegitCell.h"
#include "panel/Form1.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"
#include "sound/Tape.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int FareCells = 40;

// A cell's value as JSON: its number, its text, or null when it is blank.
QJsonValue shown(const Variant& value)
{
    // The cast makes a whole number of it; a fraction would not reach the client.
    if (value.isNumber())
        return qint64(value.number());
    if (value.isText())
        return value.text();
    return QJsonValue::Null;
}

} // namespace

RemoteWatch::RemoteWatch(frmCtl& console, Form1& board, RemoteServer& server)
    : m_console(console), m_board(board), m_server(server)
{
    m_server.setFeedWord(QString::fromLatin1(RemoteClient::WatchCommand));
    connect(&console, &frmCtl::routeSet, this, &RemoteWatch::routeSet);
    connect(&console, &frmCtl::rowShown, this, &RemoteWatch::rowShown);
    connect(&console, &frmCtl::displayCleared, this,
            [this](bool on) { send(QStringLiteral("clear"), {{QStringLiteral("on"), on}}); });
    connect(console.Check2, &QCheckBox::toggled, this,
            [this](bool on) { send(QStringLiteral("lateNight"), {{QStringLiteral("on"), on}}); });
    connect(&board.model(), &BoardModel::backlightChanged, this,
            [this](int state) { send(QStringLiteral("backlight"), {{QStringLiteral("state"), state}}); });
    connect(&console.tape(), &mdlQ_Tape::Tape::announcementStarted, this,
            [this](int position, const QString& text) {
                send(QStringLiteral("announcement"), {{QStringLiteral("position"), position},
                                                      {QStringLiteral("text"), text}});
            });
}

RemoteWatch::~RemoteWatch()
{
    m_server.endFeeds(lineOf(QString::fromLatin1(RemoteClient::ClosedEvent)));
}

// fields is a copy, so the caller's object stays as it was. Compact output holds no line breaks
// and JSON escapes those inside texts, so the added newline is the only one: "clear" with on =
// true gives {"event":"clear","on":true} and the line end.
QByteArray RemoteWatch::lineOf(const QString& event, QJsonObject fields)
{
    fields.insert(QStringLiteral("event"), event);
    return QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n';
}

void RemoteWatch::send(const QString& event, QJsonObject fields)
{
    if (m_server.feedCount() > 0)
        m_server.feed(lineOf(event, std::move(fields)));
}

void RemoteWatch::routeSet()
{
    const RouteState& route = m_console.routeState();
    send(QStringLiteral("route"), {{QStringLiteral("route"), route.RouteNumber},
                                   {QStringLiteral("section"), route.SectionNumber}});
}

void RemoteWatch::rowShown(int row)
{
    // send makes the same check, but only after the forty cells would have been read for nothing.
    if (m_server.feedCount() == 0)
        return;
    QJsonArray fares;
    // Cells count from 1 and the array from 0, so cell 1 is fares[0]. Blank cells go in as null,
    // which keeps the later ones in their places.
    for (int k = 1; k <= FareCells; ++k)
        fares.append(shown(m_board.model().cell(k).Value()));
    // row is used as an index into FareTable as it comes, so the signal must carry a row of the
    // current table.
    send(QStringLiteral("row"), {{QStringLiteral("row"), row},
                                 {QStringLiteral("stop"), m_console.routeState().FareTable.at(row).StopName},
                                 {QStringLiteral("fares"), fares}});
}
