/*
 * Turns a text with placeholders such as {stop} or {route:4} into a list of pieces, and later
 * joins those pieces with the values of one ticket. All syntax is checked while parsing, so
 * filling cannot fail and one parsed template serves many tickets. Parts of dates and times are
 * worked out from the value texts during filling; a part that cannot be read prints as nothing.
 * Both the template and the filled text have a length limit: too long a template is refused, too
 * long a result is cut.
 */
#include "companion/TicketTemplate.h"

#include <QRegularExpression>

namespace LVP4Res {

namespace {

// The value -1 marks a part as absent; all three stay so when the date has neither known form.
struct DateParts {
    int year = -1, month = -1, day = -1;
};

// The two date forms the program hands over: "12-20-2026" and "2026/12/20".
DateParts dateParts(const QString& date)
{
    // Only the arrangement of digits is tested, not the calendar. "12-20-2026" is captured as
    // month, day, year, hence the reordering in the return.
    static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QString text = date.trimmed();
    if (const auto m = mdy.match(text); m.hasMatch())
        return {m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()};
    if (const auto m = ymd.match(text); m.hasMatch())
        return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    return {};
}

// Hours, minutes or seconds (index 0, 1, 2) of "hh:mm:ss"; -1 when absent.
int timePart(const QString& time, int index)
{
    // "08:05" gives 8 and 5, and -1 for the seconds. Without a colon every part is absent, and a
    // part that is not a number is absent too.
    const QStringList parts = time.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || index >= parts.size())
        return -1;
    bool ok = false;
    const int value = parts[index].toInt(&ok);
    return ok ? value : -1;
}

} // namespace

std::optional<TicketTemplate> TicketTemplate::parse(const QString& text, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<TicketTemplate> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.size() > MaxLength)
        return fail(QStringLiteral("text longer than %1 characters").arg(MaxLength));

    TicketTemplate result;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Doubled braces are tested first, so "{{{row}}}" reads as a literal brace, the
        // placeholder {row} and a closing literal brace; row 5 prints "{5}".
        if ((c == u'{' || c == u'}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c; // "{{" and "}}" stand for the brace itself
            ++i;
            continue;
        }
        if (c == u'}')
            return fail(QStringLiteral("'}' without '{'"));
        if (c != u'{') {
            literal += c;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i + 1);
        if (close < 0)
            return fail(QStringLiteral("'{' without '}'"));
        // placeholder() writes the error itself, so the failure is passed on without another
        // message.
        const std::optional<Piece> p = placeholder(text.mid(i + 1, close - i - 1), error);
        if (!p)
            return std::nullopt;
        // The literal collected so far has to be stored before the placeholder, or the text would
        // change order.
        if (!literal.isEmpty())
            result.m_pieces.push_back({Field::Literal, literal, 0});
        literal.clear();
        result.m_pieces.push_back(*p);
        // Continues at the closing brace; the loop's own increment then steps over it.
        i = close;
    }
    if (!literal.isEmpty())
        result.m_pieces.push_back({Field::Literal, literal, 0});
    return result;
}

// Takes the text between the braces. "route:4" is the route padded to 4 digits. Refused are
// "stop:3", as a stop name has no width, "route:", as an empty width is no number, and "route:0"
// or "route:10", as widths run from 1 to 9.
std::optional<TicketTemplate::Piece> TicketTemplate::placeholder(const QString& inside,
                                                                 QString* error)
{
    struct Name {
        const char* name;
        Field field;
        bool numeric;
    };
    static const Name names[] = {
        {"stop", Field::Stop, false},     {"date", Field::Date, false},
        {"time", Field::Time, false},     {"company", Field::Company, false},
        {"route", Field::Route, true},    {"ticket", Field::Ticket, true},
        {"row", Field::Row, true},        {"year", Field::Year, true},
        {"month", Field::Month, true},    {"day", Field::Day, true},
        {"hour", Field::Hour, true},      {"minute", Field::Minute, true},
        {"second", Field::Second, true},
    };
    const QString name = inside.section(QLatin1Char(':'), 0, 0);
    const bool hasWidth = inside.contains(QLatin1Char(':'));
    for (const Name& n : names) {
        if (name != QLatin1String(n.name))
            continue;
        Piece p{n.field, {}, 0};
        if (!hasWidth)
            return p;
        bool ok = false;
        // Takes everything after the first colon, so "route:3:4" leaves "3:4", which is not a
        // number.
        p.width = inside.section(QLatin1Char(':'), 1).toInt(&ok);
        if (n.numeric && ok && p.width >= 1 && p.width <= 9)
            return p;
        if (error)
            *error = QStringLiteral("bad width in {%1}").arg(inside);
        return std::nullopt;
    }
    if (error)
        *error = QStringLiteral("unknown placeholder {%1}").arg(inside);
    return std::nullopt;
}

// The width is a minimum and does not count the sign: at width 3, 7 becomes "007", 1234 stays
// "1234" and -5 becomes "-005". Width 0 adds no zeros. The 64-bit parameter lets the lowest 32-bit
// value be negated without overflow.
QString TicketTemplate::number(std::int64_t value, int width)
{
    if (value < 0)
        return QLatin1Char('-') + QString::number(-value).rightJustified(width, u'0');
    return QString::number(value).rightJustified(width, u'0');
}

QString TicketTemplate::piece(const Piece& p, const TicketValues& v)
{
    // For parts of the date and time a negative number means absent and prints nothing, whereas
    // route, ticket and row print negative values with their sign.
    auto optionalNumber = [&p](int value) {
        return value < 0 ? QString() : number(value, p.width);
    };
    switch (p.field) {
    case Field::Literal: return p.literal;
    case Field::Stop: return v.stop;
    case Field::Date: return v.date;
    case Field::Time: return v.time;
    case Field::Company: return v.company;
    case Field::Route: return number(v.route, p.width);
    case Field::Ticket: return number(v.ticket, p.width);
    case Field::Row: return number(v.row, p.width);
    case Field::Year: return optionalNumber(dateParts(v.date).year);
    case Field::Month: return optionalNumber(dateParts(v.date).month);
    case Field::Day: return optionalNumber(dateParts(v.date).day);
    case Field::Hour: return optionalNumber(timePart(v.time, 0));
    case Field::Minute: return optionalNumber(timePart(v.time, 1));
    case Field::Second: return optionalNumber(timePart(v.time, 2));
    }
    return {};
}

QString TicketTemplate::fill(const TicketValues& values) const
{
    QString text;
    for (const Piece& p : m_pieces) {
        // Takes at most one character more than fits. That extra character shows that the text was
        // too long, while a text of exactly the maximum length passes uncut.
        text += piece(p, values).left(MaxFilledLength - text.size() + 1);
        if (text.size() > MaxFilledLength)
            break;
    }
    if (text.size() > MaxFilledLength) {
        text.truncate(MaxFilledLength);
        // The cut may fall inside a surrogate pair; the lone first half is dropped because it is
        // not a valid character.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace LVP4Res
