// ruvano-data: converts fare data between the .hy3 file and a spreadsheet form,
// converts announcement lists between code page 932 and UTF-8, checks all three, and
// makes routes from GTFS-JP feeds.
#include "datatool/Arguments.h"
#include "datatool/Check.h"
#include "datatool/Convert.h"
#include "datatool/FromGtfs.h"
#include "datatool/Report.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>

int main(int argc, char** argv)
{
    // Over a file-size limit a write fails with its reason instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruvano-data"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVANO_VERSION_TEXT));
    using namespace DataTool;
    const Arguments arguments = parseArguments(QCoreApplication::arguments().mid(1));
    if (!arguments.error.isEmpty()) {
        printError(QStringLiteral("ruvano-data"), arguments.error + QStringLiteral(" (ruvano-data --help で使い方)"));
        return 2;
    }
    switch (arguments.command) {
    case Command::Help:
        printNote(usageText());
        return 0;
    case Command::Version:
        printNote(QStringLiteral("ruvano-data %1").arg(QCoreApplication::applicationVersion()));
        return 0;
    case Command::ToCsv:
        return toCsv(arguments);
    case Command::FromCsv:
        return fromCsv(arguments);
    case Command::Check:
        return check(arguments);
    case Command::TpToUtf8:
        return tpToUtf8(arguments);
    case Command::TpFromUtf8:
        return tpFromUtf8(arguments);
    case Command::FromGtfs:
        return fromGtfs(arguments);
    }
    return 2;
}
