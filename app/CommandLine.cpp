/*
 * Turns the argument list into a Result: options to run with, or an exit code and a text. The
 * checks go from parser errors through help, version and stray arguments to the zoom's range, and
 * the first that applies ends the parse through stop. Printing and ending the program are left to
 * the caller, which picks the output stream by the exit code.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace {

// Any code other than 0 makes ProgramMain print the message to standard error; help and version
// use 0.
constexpr int UsageError = 2;

CommandLine::Result stop(int exitCode, const QString& message)
{
    CommandLine::Result result;
    result.run = false;
    result.exitCode = exitCode;
    result.message = message;
    return result;
}

} // namespace

CommandLine::Result CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ルヴァノ 運賃表示器と集中操作盤のシミュレーター"));
    // Declared as an ordinary option to give it its own text, so parse has to look for it itself
    // below.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("この説明を表示して終了します。"));
    // The value name N makes the option take a value; a bare --zoom at the end of the line is then
    // a parser error.
    const QCommandLineOption zoom(QStringLiteral("zoom"),
                                  QStringLiteral("表示器を N 倍（1〜4）で表示します（この実行のみ、表示設定より優先）。"),
                                  QStringLiteral("N"));
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"),
                                        QStringLiteral("表示器を全画面で表示します（この実行のみ、表示設定より優先）。"));
    // --send is carried out by the executable before the program is loaded (main.cpp);
    // it is declared here so that --help lists it with the rest.
    const QCommandLineOption send(QStringLiteral("send"),
                                  QStringLiteral("動いているルヴァノにコマンドを送って終了します（next, back, clear, "
                                                 "late-night on|off, route R-S, tape-next, tape-back, tape-stop, "
                                                 "backlight off|on1|on2, zoom N, fullscreen on|off, status, "
                                                 "auto start|stop|speed N|status, watch）。"),
                                  QStringLiteral("COMMAND"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("--send の前に置くと、応答を待つ秒数（1〜3600、既定 15）を変えます。"),
                                     QStringLiteral("SECONDS"));
    // --render is carried out before the command line is read here (ProgramMain.cpp),
    // with options of its own; declared for --help.
    const QCommandLineOption render(QStringLiteral("render"),
                                    QStringLiteral("ウィンドウを出さずに乗車を動画ファイルに書き出して終了します"
                                                   "（--route R-S [--zoom N | --size WxH] [--fps 30|60] "
                                                   "[--timing every 秒 | --timing timetable | --timing track ファイル] "
                                                   "[--until 行] [--alpha]。拡張子 .mp4 .mkv .mov .webm）。"),
                                    QStringLiteral("OUT"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("版数を表示して終了します。"));
    // The help text lists the options in this order.
    parser.addOptions({help, version, zoom, fullScreen, send, timeout, render});

    // QCommandLineParser::parse reports an error by its return value, where process would print it
    // and end the program itself.
    if (!parser.parse(arguments))
        return stop(UsageError, parser.errorText() + QLatin1Char('\n'));
    // Tested before the values are looked at, so --help --zoom 9 shows the help and exits with 0.
    // An unknown option beside --help has already ended in an error above.
    if (parser.isSet(help))
        return stop(0, parser.helpText());
    // The version macro has to be a string literal, since it is joined to its neighbours at
    // compile time.
    if (parser.isSet(version))
        return stop(0, QStringLiteral("ruvano " RUVANO_VERSION_TEXT "\n"));
    if (!parser.positionalArguments().isEmpty())
        return stop(UsageError, QStringLiteral("不明な引数です：%1\n").arg(parser.positionalArguments().first()));

    Result result;
    if (parser.isSet(zoom)) {
        bool ok = false;
        const int n = parser.value(zoom).toInt(&ok);
        // toInt clears ok for text such as 2x or 2.5, while 0 and 5 are numbers but out of range;
        // all four end here.
        if (!ok || n < 1 || n > 4)
            return stop(UsageError, QStringLiteral("--zoom には 1 から 4 までの整数を指定してください：%1\n")
                                        .arg(parser.value(zoom)));
        // Without --zoom the optional stays empty, and BoardView::start falls back to the kept
        // zoom.
        result.options.zoom = n;
    }
    // The flag can only turn full screen on: when it is absent, BoardView::start still follows the
    // view file.
    result.options.fullScreen = parser.isSet(fullScreen);
    return result;
}
