#pragma once
// The converter's command line: a command, its input file and the options.
#include <QString>
#include <QStringList>

namespace DataTool {

enum class Command { Help, Version, ToCsv, FromCsv, Check, TpToUtf8, TpFromUtf8 };

struct Arguments {
    Command command = Command::Help;
    QString input;
    QString output;     // -o FILE; empty for the default beside the input
    bool cp932 = false; // --encoding cp932 (to-csv)
    QString error;      // a usage error; the other members are not to be used then
};

// args without the program name.
Arguments parseArguments(const QStringList& args);

QString usageText();

} // namespace DataTool
