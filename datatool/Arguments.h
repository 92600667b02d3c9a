#pragma once
// The converter's command line: a command, its input file and the options.
#include <QString>
#include <QStringList>

namespace DataTool {

enum class Command { Help, Version, ToCsv, FromCsv, Check, TpToUtf8, TpFromUtf8, FromGtfs };

// from-gtfs: which pattern or trip, and how it becomes a route.
struct GtfsChoice {
    bool list = false;   // --list
    QString trip;        // --trip TRIP_ID
    QString route;       // --route ROUTE_ID
    QString direction;   // --direction D, with --route
    int number = -1;     // --number N; -1 for the default
    QString tickets;     // --tickets stop|section; empty for the default
    bool child = false;  // --child
    bool force = false;  // --force: existing files are replaced
};

struct Arguments {
    Command command = Command::Help;
    QString input;
    QString output;     // -o FILE (from-gtfs: -o DIR); empty for the default beside the input
    bool cp932 = false; // --encoding cp932 (to-csv)
    GtfsChoice gtfs;
    QString error;      // a usage error; the other members are not to be used then
};

// args without the program name.
Arguments parseArguments(const QStringList& args);

QString usageText();

} // namespace DataTool
