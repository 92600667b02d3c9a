#pragma once
// The program's command-line options. Each option is declared once, in
// CommandLine.cpp, where --help takes its text from.
#include <QString>
#include <QStringList>
#include <optional>

struct CommandLine {
    // --zoom N and --fullscreen: how the board is shown for this run, over the view file.
    std::optional<int> zoom;
    bool fullScreen = false;

    // What parsing decided: run with these options, or end at once (after --help,
    // or an error) with exitCode, printing message (to standard output for help, to
    // standard error otherwise).
    struct Result;
    static Result parse(const QStringList& arguments);
};

struct CommandLine::Result {
    bool run = true;
    int exitCode = 0;
    QString message;
    CommandLine options;
};
