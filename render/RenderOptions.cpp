/*
 * Turns command-line arguments into RenderOptions and back again. parse walks the list with one
 * index that the helpers share: a helper that takes a value moves the index onto it, so the loop's
 * own step goes on to the next option. readOption and readTiming give an error text, or nullopt
 * when all went well, and the first error ends the parsing.
 */
#include "render/RenderOptions.h"

#include <QRegularExpression>

namespace {

using Parsed = std::variant<RenderOptions, QString>;

// "R-S": up to five route digits and up to three section digits.
bool readRoute(const QString& text, RenderOptions& options)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})-(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    // The route stays text, so leading zeros survive: 012-01 gives route 012 and section 1.
    options.route = match.captured(1);
    options.section = match.captured(2).toInt();
    return true;
}

std::optional<QSize> readSize(const QString& text)
{
    // At most five digits a side, so toInt below cannot overflow.
    static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The limits are not swapped for upright pictures: 1080x1920 passes, 2160x3840 fails on its
    // height.
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    // Even sides, as the codecs' half-resolution colour needs; at most 4K.
    if (size.width() % 2 || size.height() % 2 || size.width() > 3840 || size.height() > 2160)
        return std::nullopt;
    return size;
}

// Reads the value of an option at arguments[i + 1].
std::optional<QString> valueAfter(const QStringList& arguments, qsizetype& i)
{
    // Without a value the index stays where it is.
    if (i + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(++i);
}

std::optional<QString> readTiming(const QStringList& arguments, qsizetype& i, RenderOptions& options)
{
    const std::optional<QString> kind = valueAfter(arguments, i);
    if (kind == QLatin1String("timetable")) {
        options.timing = RenderOptions::Timing::Timetable;
        return std::nullopt;
    }
    // timetable has returned by now, so the option behind it is not swallowed as a value.
    const std::optional<QString> value = kind ? valueAfter(arguments, i) : std::nullopt;
    if (kind == QLatin1String("track") && value) {
        options.timing = RenderOptions::Timing::Track;
        options.trackFile = *value;
        return std::nullopt;
    }
    bool ok = false;
    const double seconds = value ? value->toDouble(&ok) : 0;
    // A missing or unreadable number leaves ok false and ends in the message below, like one out
    // of range.
    if (kind == QLatin1String("every") && ok && seconds >= 1 && seconds <= 3600) {
        options.timing = RenderOptions::Timing::Every;
        options.everySeconds = seconds;
        return std::nullopt;
    }
    return QStringLiteral("--timing には timetable、track ファイル、every 秒数（1〜3600）のどれかを指定してください。");
}

std::optional<QString> readOption(const QStringList& arguments, qsizetype& i, RenderOptions& options)
{
    const QString name = arguments.at(i);
    // Handled before valueAfter is called, which would take the next option for a value of
    // --alpha.
    if (name == QLatin1String("--alpha")) {
        options.alpha = true;
        return std::nullopt;
    }
    if (name == QLatin1String("--timing"))
        return readTiming(arguments, i, options);
    const std::optional<QString> value = valueAfter(arguments, i);
    // A missing value becomes an empty text, which toInt and readSize refuse, so it gets the same
    // message as a wrong one.
    const QString shown = value.value_or(QString());
    bool ok = false;
    if (name == QLatin1String("--route")) {
        if (value && readRoute(*value, options))
            return std::nullopt;
        return QStringLiteral("--route には 系統-区間 を数字で指定してください（例 12-1）：%1").arg(shown);
    }
    if (name == QLatin1String("--zoom")) {
        const int zoom = shown.toInt(&ok);
        if (ok && zoom >= 1 && zoom <= 4) {
            options.zoom = zoom;
            return std::nullopt;
        }
        return QStringLiteral("--zoom には 1 から 4 までの整数を指定してください：%1").arg(shown);
    }
    if (name == QLatin1String("--size")) {
        if ((options.size = readSize(shown)))
            return std::nullopt;
        return QStringLiteral("--size には 幅x高さ を偶数で指定してください（例 1920x1080、最大 3840x2160）：%1").arg(shown);
    }
    if (name == QLatin1String("--fps")) {
        // Written before it is checked, as size is above: on an error parse returns the text and
        // drops these options.
        options.fps = shown.toInt(&ok);
        if (ok && (options.fps == 30 || options.fps == 60))
            return std::nullopt;
        return QStringLiteral("--fps には 30 か 60 を指定してください：%1").arg(shown);
    }
    if (name == QLatin1String("--until")) {
        // No upper limit here, as the route's length is not known yet; RideRender::targetRow caps
        // the row at the row count.
        const int row = shown.toInt(&ok);
        if (ok && row >= 1) {
            options.untilRow = row;
            return std::nullopt;
        }
        return QStringLiteral("--until には行番号（1 以上）を指定してください：%1").arg(shown);
    }
    return QStringLiteral("動画の書き出しに使えない引数です：%1").arg(name);
}

} // namespace

std::variant<RenderOptions, QString> RenderOptions::parse(const QStringList& arguments)
{
    RenderOptions options;
    bool routeGiven = false;
    // Starts at 1 because argument 0 is the program's own name. A repeated option overwrites the
    // earlier one.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--render")) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("--render には書き出す動画ファイルを指定してください。");
            options.output = arguments.at(++i);
            continue;
        }
        routeGiven = routeGiven || argument == QLatin1String("--route");
        if (const std::optional<QString> error = readOption(arguments, i, options))
            return *error + QLatin1Char('\n');
    }
    if (!routeGiven)
        return QStringLiteral("--route 系統-区間 を指定してください（例 --route 12-1）。\n");
    // Checked after the loop, so the order of the two options does not matter. With neither given
    // both stay empty.
    if (options.zoom && options.size)
        return QStringLiteral("--zoom と --size はどちらか一方だけを指定してください。\n");
    return options;
}

// The list has no program name in front, which parse would need, since it skips the first entry.
QStringList RenderOptions::arguments() const
{
    QStringList list{QStringLiteral("--render"), output, QStringLiteral("--route"),
                     QStringLiteral("%1-%2").arg(route).arg(section)};
    if (zoom)
        list << QStringLiteral("--zoom") << QString::number(*zoom);
    if (size)
        list << QStringLiteral("--size") << QStringLiteral("%1x%2").arg(size->width()).arg(size->height());
    list << QStringLiteral("--fps") << QString::number(fps) << QStringLiteral("--timing");
    // --timing is already in the list, so each case adds just the words behind it, such as every
    // 10.
    switch (timing) {
    case Timing::Timetable: list << QStringLiteral("timetable"); break;
    case Timing::Track: list << QStringLiteral("track") << trackFile; break;
    case Timing::Every: list << QStringLiteral("every") << QString::number(everySeconds); break;
    }
    if (untilRow)
        list << QStringLiteral("--until") << QString::number(*untilRow);
    if (alpha)
        list << QStringLiteral("--alpha");
    return list;
}
