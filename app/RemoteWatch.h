#pragma once
// What `ruvano --send watch` hears: one JSON line per event of the board and the
// console (a route set, a row shown with its stop name and the fares its cells show, an
// announcement started, late-night fares, the backlight, display clear), taken from the
// signals that report them and written to every watching client; a last line when the
// program ends.
#include <QByteArray>
#include <QJsonObject>
#include <QObject>

class Form1;
class frmCtl;
class RemoteServer;

class RemoteWatch : public QObject {
public:
    RemoteWatch(frmCtl& console, Form1& board, RemoteServer& server);
    // Tells every watching client that the program ends, and closes them.
    ~RemoteWatch() override;

    static QByteArray lineOf(const QString& event, QJsonObject fields = {});

private:
    void send(const QString& event, QJsonObject fields = {});
    void routeSet();
    void rowShown(int row);

    frmCtl& m_console;
    Form1& m_board;
    RemoteServer& m_server;
};
