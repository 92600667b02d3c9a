/*
 * Splits a line into a keyword and a table of values, then hands the values out through typed
 * getters. Each getter removes what it reads, so whatever is left in the table at the end is an
 * attribute nobody asked for. Callers therefore run split() first, then the getters for their
 * element, and problem() last. A bad value does not stop the getters: they note the first problem
 * and return something in range, so the result counts only once problem() has come back empty.
 */
#include "companion/TicketAttributes.h"

#include <QRegularExpression>

namespace LVP4Res {

namespace {

// Capitals are not key characters, so "X=1" yields an empty key and split() refuses the line.
bool isKeyChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// Reads a quoted value starting after the opening quote; i ends after the closing one.
std::optional<QString> quoted(const QString& line, qsizetype& i)
{
    QString value;
    while (i < line.size()) {
        const QChar c = line[i++];
        if (c == u'"')
            return value;
        if (c == u'\\') {
            // A backslash is accepted only before a quote or another backslash; any other pair,
            // such as \n, rejects the value.
            if (i >= line.size() || (line[i] != u'"' && line[i] != u'\\'))
                return std::nullopt;
            value += line[i++];
            continue;
        }
        value += c;
    }
    return std::nullopt;
}

QString bare(const QString& line, qsizetype& i)
{
    // Runs to the next white space, so a bare value may itself contain '=' or quotes, and "key="
    // gives an empty value.
    const qsizetype start = i;
    while (i < line.size() && !line[i].isSpace())
        ++i;
    return line.mid(start, i - start);
}

} // namespace

std::optional<TicketAttributes> TicketAttributes::split(const QString& line, QString* error)
{
    // error is written without a null check, so split() needs a real string to write to.
    auto fail = [error](const QString& why) -> std::optional<TicketAttributes> {
        *error = why;
        return std::nullopt;
    };
    TicketAttributes a;
    qsizetype i = 0;
    a.m_word = bare(line, i);
    while (true) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i >= line.size())
            return a;
        const qsizetype keyStart = i;
        while (i < line.size() && isKeyChar(line[i]))
            ++i;
        const QString key = line.mid(keyStart, i - keyStart);
        // Columns count from 1: in "text x=1 Y=2" the Y has index 9 and is reported as column 10.
        if (key.isEmpty() || i >= line.size() || line[i] != u'=')
            return fail(QStringLiteral("expected key=value at column %1").arg(keyStart + 1));
        ++i;
        std::optional<QString> value;
        // The increment steps over the opening quote, because quoted() expects to start behind it.
        if (i < line.size() && line[i] == u'"')
            value = quoted(line, ++i);
        else
            value = bare(line, i);
        if (!value)
            return fail(QStringLiteral("unterminated quoted value of '%1'").arg(key));
        // Only a quoted value can end here with something other than white space behind it, as in
        // a="b"c=1.
        if (i < line.size() && !line[i].isSpace())
            return fail(QStringLiteral("no space after the value of '%1'").arg(key));
        if (a.m_values.contains(key))
            return fail(QStringLiteral("'%1' given twice").arg(key));
        a.m_values.insert(key, *value);
    }
}

std::optional<QString> TicketAttributes::take(const char* key)
{
    const auto it = m_values.constFind(QLatin1String(key));
    if (it == m_values.constEnd())
        return std::nullopt;
    // The value is copied out before the erase, which invalidates the iterator.
    QString value = *it;
    m_values.erase(it);
    return value;
}

void TicketAttributes::fail(const QString& why)
{
    if (m_firstProblem.isEmpty())
        m_firstProblem = why;
}

// Without a fallback the attribute is required. A missing or out-of-range value records a problem
// and returns low, so w with the range 1 to 2000 comes back as 1 and the caller can carry on.
int TicketAttributes::integer(const char* key, int low, int high, std::optional<int> fallback)
{
    const std::optional<QString> value = take(key);
    if (!value) {
        if (!fallback)
            fail(QStringLiteral("'%1' missing").arg(QLatin1String(key)));
        return fallback.value_or(low);
    }
    bool ok = false;
    const int n = value->toInt(&ok);
    if (ok && n >= low && n <= high)
        return n;
    fail(QStringLiteral("'%1' must be a whole number from %2 to %3")
             .arg(QLatin1String(key)).arg(low).arg(high));
    return low;
}

// Going through integer() means only numbers equal to 0 or 1 pass; "true" is a problem.
bool TicketAttributes::flag(const char* key, bool fallback)
{
    return integer(key, 0, 1, fallback ? 1 : 0) == 1;
}

QString TicketAttributes::text(const char* key, std::optional<QString> fallback)
{
    std::optional<QString> value = take(key);
    if (!value && !fallback)
        fail(QStringLiteral("'%1' missing").arg(QLatin1String(key)));
    return value.value_or(fallback.value_or(QString()));
}

std::optional<QColor> TicketAttributes::optionalColour(const char* key)
{
    // Checked before QColor sees the text, since QColor would also take colour names such as
    // "red".
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"));
    const std::optional<QString> value = take(key);
    if (!value)
        return std::nullopt;
    if (hex.match(*value).hasMatch())
        return QColor(*value);
    fail(QStringLiteral("'%1' must be a colour such as #000000").arg(QLatin1String(key)));
    return std::nullopt;
}

QColor TicketAttributes::colour(const char* key, const QColor& fallback)
{
    return optionalColour(key).value_or(fallback);
}

// An absent or unknown word gives the fallback, so the result can index a table parallel to words
// as long as the fallback itself does.
int TicketAttributes::choice(const char* key, const QStringList& words, int fallback)
{
    const std::optional<QString> value = take(key);
    if (!value)
        return fallback;
    const int index = int(words.indexOf(*value));
    if (index >= 0)
        return index;
    fail(QStringLiteral("'%1' must be one of: %2").arg(QLatin1String(key), words.join(u' ')));
    return fallback;
}

// A recorded problem takes precedence over leftover attributes. The hash has no fixed order, so
// with several unknown attributes any one of them may be named.
std::optional<QString> TicketAttributes::problem() const
{
    if (!m_firstProblem.isEmpty())
        return m_firstProblem;
    if (!m_values.isEmpty())
        return QStringLiteral("unknown attribute '%1'").arg(m_values.constBegin().key());
    return std::nullopt;
}

} // namespace LVP4Res
