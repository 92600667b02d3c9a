/*
 * Turns the words after the program name into one Arguments value, or into one that carries a
 * usage error. parseArguments takes the command from the first word, then walks the rest left to
 * right, while small helpers split off values and fill the GtfsChoice. The first mistake ends the
 * walk; rules that span several options wait until the loop is over. Nothing here prints or
 * touches a file, so messages go back as text.
 */
#include "datatool/Arguments.h"

#include <optional>

namespace DataTool {

namespace {

// Names match exactly, case included, so "To-Csv" finds nothing.
std::optional<Command> commandNamed(const QString& name)
{
    if (name == QLatin1String("to-csv"))
        return Command::ToCsv;
    if (name == QLatin1String("from-csv"))
        return Command::FromCsv;
    if (name == QLatin1String("check"))
        return Command::Check;
    if (name == QLatin1String("tp-to-utf8"))
        return Command::TpToUtf8;
    if (name == QLatin1String("tp-from-utf8"))
        return Command::TpFromUtf8;
    if (name == QLatin1String("from-gtfs"))
        return Command::FromGtfs;
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help"))
        return Command::Help;
    if (name == QLatin1String("--version"))
        return Command::Version;
    return std::nullopt;
}

// Three outcomes: true for code page 932, false for UTF-8, nothing for an unknown name. Test for a
// value before reading it, since an optional holding false still counts as set.
std::optional<bool> isCp932(const QString& value)
{
    const QString name = value.toLower();
    if (name == QLatin1String("cp932") || name == QLatin1String("sjis") || name == QLatin1String("shift_jis"))
        return true;
    if (name == QLatin1String("utf8") || name == QLatin1String("utf-8"))
        return false;
    return std::nullopt;
}

// Starts from fresh Arguments, so whatever was parsed before the mistake is dropped.
Arguments usageError(QString text)
{
    Arguments arguments;
    arguments.error = std::move(text);
    return arguments;
}

// Splits "--name=value" into its two parts; value is empty for "--name".
QString optionValue(QString& option)
{
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    if (!option.startsWith(QLatin1String("--")) || equals < 0)
        return {};
    const QString value = option.mid(equals + 1);
    option.truncate(equals);
    // A lone "=" marks "--output=", where a value was announced but is empty. An empty string
    // would look like plain "--output", and the parser would take the next argument as the value.
    return value.isEmpty() ? QStringLiteral("=") : value;
}

// Each name here and in isGtfsOption needs its own branch in setGtfsOption, which stores nothing
// and reports no error for a name it does not know.
bool isGtfsFlag(const QString& option)
{
    return option == QLatin1String("--list") || option == QLatin1String("--child") || option == QLatin1String("--force");
}

bool isGtfsOption(const QString& option)
{
    return option == QLatin1String("--trip") || option == QLatin1String("--route")
        || option == QLatin1String("--direction") || option == QLatin1String("--number")
        || option == QLatin1String("--tickets");
}

// Stores one option of from-gtfs; the usage error, if any.
QString setGtfsOption(GtfsChoice& choice, const QString& option, const QString& value)
{
    if (option == QLatin1String("--list"))
        choice.list = true;
    else if (option == QLatin1String("--child"))
        choice.child = true;
    else if (option == QLatin1String("--force"))
        choice.force = true;
    else if (option == QLatin1String("--trip"))
        choice.trip = value;
    else if (option == QLatin1String("--route"))
        choice.route = value;
    else if (option == QLatin1String("--direction"))
        choice.direction = value;
    else if (option == QLatin1String("--tickets")) {
        if (value != QLatin1String("stop") && value != QLatin1String("section"))
            return QStringLiteral("--tickets は stop か section です: %1").arg(value);
        choice.tickets = value;
    } else if (option == QLatin1String("--number")) {
        bool ok = false;
        const int number = value.toInt(&ok);
        // toInt accepts a leading plus, so the text itself is tested: "12" is stored as 12, while
        // "+12", "12a" and "100000" are errors. Refusing negative numbers keeps -1 free for the
        // default.
        if (!ok || number < 0 || number > 99999 || value.startsWith(QLatin1Char('+')))
            return QStringLiteral("--number は0～99999の系統番号です: %1").arg(value);
        choice.number = number;
    }
    return {};
}

// The usage error of a from-gtfs command line, if any.
QString checkGtfsChoice(const GtfsChoice& choice)
{
    // Counts the ways of choosing in use: "--list --trip T" adds up to 2 and no choice at all to
    // 0, both refused. A repeated --trip still counts once, and the later value is kept.
    const int chosen = int(choice.list) + int(!choice.trip.isEmpty()) + int(!choice.route.isEmpty());
    if (chosen != 1)
        return QStringLiteral("from-gtfs には --list、--trip、--route のどれか1つが要ります。");
    if (!choice.direction.isEmpty() && choice.route.isEmpty())
        return QStringLiteral("--direction は --route と使います。");
    return {};
}

} // namespace

Arguments parseArguments(const QStringList& args)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("コマンドがありません。"));
    const std::optional<Command> command = commandNamed(args.front());
    if (!command)
        return usageError(QStringLiteral("知らないコマンドです: %1").arg(args.front()));
    Arguments arguments;
    arguments.command = *command;
    // Returns before the other words are read, so "--help" succeeds whatever follows it and needs
    // no input file.
    if (*command == Command::Help || *command == Command::Version)
        return arguments;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString arg = args[i];
        // A lone "-" counts as an input name, and after "--" so does a word like "-a.csv". As this
        // test comes first, a second "--" is taken as a name too.
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (!arguments.input.isEmpty())
                return usageError(QStringLiteral("入力ファイルは1つです: %1").arg(arg));
            arguments.input = arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Shortens arg to the bare name. As arg is a copy, args[i] still holds the word as typed
        // for the message about an unknown option.
        QString value = optionValue(arg);
        if (*command == Command::FromGtfs && isGtfsFlag(arg)) {
            if (!value.isEmpty())
                return usageError(QStringLiteral("%1 は値をとりません。").arg(arg));
            setGtfsOption(arguments.gtfs, arg, value);
            continue;
        }
        const bool gtfsOption = *command == Command::FromGtfs && isGtfsOption(arg);
        const bool takesValue = gtfsOption || arg == QLatin1String("-o") || arg == QLatin1String("--output")
            || arg == QLatin1String("--encoding");
        if (!takesValue)
            return usageError(QStringLiteral("知らないオプションです: %1").arg(args[i]));
        // Takes the next argument whatever it looks like, even with a leading dash; ++i keeps the
        // loop from reading it again as an input or option.
        if (value.isEmpty()) {
            if (++i >= args.size())
                return usageError(QStringLiteral("%1 の後に値がありません。").arg(arg));
            value = args[i];
        }
        // An empty name ("-o ''") names no file: it never falls back to the default output.
        if (value.isEmpty() || value == QLatin1String("="))
            return usageError(QStringLiteral("%1 の後に値がありません。").arg(arg));
        if (gtfsOption) {
            if (const QString error = setGtfsOption(arguments.gtfs, arg, value); !error.isEmpty())
                return usageError(error);
        } else if (arg == QLatin1String("--encoding")) {
            const std::optional<bool> cp932 = isCp932(value);
            // Tests whether cp932 has a value, not whether it is true: an unknown name gets its
            // own message, and a known one is refused outside to-csv.
            if (!cp932 || *command != Command::ToCsv)
                return usageError(cp932 ? QStringLiteral("--encoding は to-csv のオプションです。")
                                        : QStringLiteral("文字コードは utf8 か cp932 です: %1").arg(value));
            arguments.cp932 = *cp932;
        } else {
            if (*command == Command::Check)
                return usageError(QStringLiteral("check はファイルを書きません(-o は使えません)。"));
            arguments.output = value;
        }
    }
    if (arguments.input.isEmpty())
        return usageError(QStringLiteral("入力ファイルがありません。"));
    // Has to wait for the end of the loop, because "--direction 0 --route R" is valid although the
    // direction arrives first.
    if (*command == Command::FromGtfs)
        if (const QString error = checkGtfsChoice(arguments.gtfs); !error.isEmpty())
            return usageError(error);
    return arguments;
}

QString usageText()
{
    // The adjacent literals join into one string. Commands, options and default names are written
    // out by hand, so a change to the parser or to defaultOutput must be repeated here.
    return QStringLiteral(
        "使い方: ruvano-data コマンド ファイル [オプション]\n"
        "\n"
        "運賃データ(.hy3)と放送用データ(NNtp.csv)の変換と点検をします。\n"
        "\n"
        "コマンド:\n"
        "  to-csv ROUTE.hy3 [-o FILE.csv] [--encoding utf8|cp932]\n"
        "      運賃データを表計算用のCSV(1行に1停留所: 停留所名、整理券番号、列1～列150)にします。\n"
        "      既定はBOM付きUTF-8です。\n"
        "  from-csv FILE.csv [-o ROUTE.hy3]\n"
        "      CSVから運賃データを作ります。UTF-8(BOMの有無を問わず)とCP932を自動で判別します。\n"
        "      後ろの空欄は省いてかまいません(0と読みます)。\n"
        "  check FILE\n"
        "      .hy3、CSV、NNtp.csv のすべての問題を場所とともに示します。問題があれば終了状態は1です。\n"
        "  tp-to-utf8 NNtp.csv [-o FILE]\n"
        "      放送用データをBOM付きUTF-8にします。\n"
        "  tp-from-utf8 FILE [-o NNtp.csv]\n"
        "      放送用データをCP932(シフトJIS)にします。\n"
        "  from-gtfs FEED --list\n"
        "      GTFS-JPのフィード(.zipかフォルダー)の停車パターンを1行に1つ示します(タブ区切り)。\n"
        "  from-gtfs FEED --trip TRIP_ID | --route ROUTE_ID [--direction D]\n"
        "          [--number N] [-o DIR] [--tickets stop|section] [--child] [--force]\n"
        "      便(--route は系統のいちばん便の多いパターン)から DIR/N.hy3 と DIR/Ntp.csv を作ります。\n"
        "      N の既定は route_short_name の数字、DIR の既定は今のフォルダーです。\n"
        "      --tickets: 整理券番号を乗車停留所ごと(stop)か運賃の同じ区間ごと(section)に。\n"
        "      --child: 小児運賃。--force: あるファイルを置き換えます(既定は書きません)。\n"
        "\n"
        "出力の既定は入力と同じフォルダーの別の名前です(12.hy3 ⇔ 12.csv、12tp.csv ⇔ 12tp.utf8.csv)。\n"
        "入力ファイルを上書きすることはありません。出力は書き終えてから元のファイルと置き換えます。\n"
        "\n"
        "  --help     この説明\n"
        "  --version  版数\n"
        "\n"
        "終了状態: 0 成功、1 問題あり(何も書きません)、2 コマンドの誤り\n");
}

} // namespace DataTool
