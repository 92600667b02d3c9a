/*
 * Reads one text line into a RemoteCommand, or into a message saying why it cannot be read. The
 * first word selects the command: words without arguments are looked up in a table, the others go
 * to a parser of their own that checks the number of words and their values. Matching is exact,
 * including case, and nothing is kept between calls.
 */
#include "app/RemoteCommand.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {

using Kind = RemoteCommand::Kind;

struct Simple {
    const char* word;
    Kind kind;
};
// Only words that take no argument belong here, since the lookup refuses any further word.
constexpr Simple SimpleCommands[] = {
    {"next", Kind::Next},         {"back", Kind::Back},         {"tape-next", Kind::TapeNext},
    {"tape-back", Kind::TapeBack}, {"tape-stop", Kind::TapeStop}, {"status", Kind::Status},
    {"raise", Kind::Raise},
};

std::optional<bool> onOff(const QString& word)
{
    if (word == QLatin1String("on"))
        return true;
    if (word == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// Full-width digits do not match, which matters because RemoteConsole turns each route digit into
// a key index by subtracting '0'. The length limit also keeps the section number well within an
// int.
bool isDigits(const QString& text, int maxDigits)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return !text.isEmpty() && text.size() <= maxDigits && digits.match(text).hasMatch();
}

RemoteParse withSwitch(Kind kind, const QStringList& words)
{
    // A missing, extra or unknown word ends in the same message.
    const auto value = words.size() == 2 ? onOff(words[1]) : std::nullopt;
    if (!value)
        return QStringLiteral("%1 の後には on か off を指定してください。").arg(words[0]);
    RemoteCommand command;
    command.kind = kind;
    command.on = *value;
    return command;
}

// A switch given without on/off is turned over.
RemoteParse switchOrToggle(Kind kind, const QStringList& words)
{
    if (words.size() == 1) {
        RemoteCommand command;
        command.kind = kind;
        command.toggle = true;
        return command;
    }
    return withSwitch(kind, words);
}

RemoteParse route(const QStringList& words)
{
    // "12" alone is section 1, as a route set without a section starts at its first.
    QStringList parts = words.size() == 2 ? words[1].split(QLatin1Char('-')) : QStringList();
    // "route 12" becomes "12" and "1". "route 12-" has an empty second part and "route 12-3-4" has
    // three, so both are refused, as is "route" alone, whose list stays empty.
    if (parts.size() == 1)
        parts.append(QStringLiteral("1"));
    if (parts.size() != 2 || !isDigits(parts[0], RemoteCommand::MaxRouteDigits)
        || !isDigits(parts[1], RemoteCommand::MaxSectionDigits))
        return QStringLiteral("route の後には 系統-区間 を数字で指定してください（例: route 12-3）。");
    RemoteCommand command;
    command.kind = Kind::Route;
    // The route stays text, so leading zeros are keyed in as given; the section becomes a number,
    // so "03" is 3.
    command.route = parts[0];
    command.number = parts[1].toInt();
    return command;
}

RemoteParse backlight(const QStringList& words)
{
    // The position in this list is the command's number, which RemoteConsole uses as the index of
    // the option button: "on2" gives 2. The order must therefore stay.
    static const QStringList states = {QStringLiteral("off"), QStringLiteral("on1"), QStringLiteral("on2")};
    const int index = words.size() == 2 ? int(states.indexOf(words[1])) : -1;
    if (index < 0)
        return QStringLiteral("backlight の後には off、on1、on2 のどれかを指定してください。");
    RemoteCommand command;
    command.kind = Kind::Backlight;
    command.number = index;
    return command;
}

RemoteParse zoom(const QStringList& words)
{
    // Zero stands for anything unreadable and fails the range check: "zoom 10" has two digits,
    // becomes 0 and is refused.
    const int factor = words.size() == 2 && isDigits(words[1], 1) ? words[1].toInt() : 0;
    if (factor < 1 || factor > RemoteCommand::MaxZoom)
        return QStringLiteral("zoom の後には 1 から %1 の倍率を指定してください。").arg(RemoteCommand::MaxZoom);
    RemoteCommand command;
    command.kind = Kind::Zoom;
    command.number = factor;
    return command;
}

} // namespace

RemoteParse parseRemoteCommand(const QString& line)
{
    // Empty parts are dropped, so several spaces between words do not count as extra arguments.
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("コマンドがありません。");
    const QString& verb = words[0];
    for (const Simple& simple : SimpleCommands) {
        if (verb != QLatin1String(simple.word))
            continue;
        if (words.size() != 1)
            return QStringLiteral("%1 には引数がありません。").arg(verb);
        RemoteCommand command;
        command.kind = simple.kind;
        return command;
    }
    if (verb == QLatin1String("clear"))
        return switchOrToggle(Kind::Clear, words);
    if (verb == QLatin1String("late-night"))
        return withSwitch(Kind::LateNight, words);
    if (verb == QLatin1String("fullscreen"))
        return switchOrToggle(Kind::FullScreen, words);
    if (verb == QLatin1String("route"))
        return route(words);
    if (verb == QLatin1String("backlight"))
        return backlight(words);
    if (verb == QLatin1String("zoom"))
        return zoom(words);
    return QStringLiteral("知らないコマンドです: %1").arg(verb);
}
