/*
 * Cuts a message down in two steps: first the number of lines, then the length of each line left.
 * When neither step changes anything, the text comes back as it was, its line ends included.
 */
#include "base/MessageText.h"

#include <QStringList>

namespace MessageText {

namespace {

const QString Ellipsis = QStringLiteral("…");

QString elided(const QString& line)
{
    if (line.size() <= MaxLineLength)
        return line;
    // (100 - 1) / 2 is 49, so an elided line has at most 99 characters, fewer than it had; fit()
    // notices the change by that difference in size.
    const qsizetype half = (MaxLineLength - 1) / 2;
    qsizetype headEnd = half;
    if (line.at(headEnd - 1).isHighSurrogate())
        --headEnd;
    qsizetype tailStart = line.size() - half;
    if (line.at(tailStart).isLowSurrogate())
        ++tailStart;
    return line.left(headEnd) + Ellipsis + line.mid(tailStart);
}

} // namespace

Fitted fit(const QString& text)
{
    // "\r\n" and "\n" both end a line of a message.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    Fitted result;
    if (lines.size() > MaxLines) {
        lines = lines.mid(0, MaxLines);
        lines.append(Ellipsis);
        result.shortened = true;
    }
    for (QString& line : lines) {
        const QString shorter = elided(line);
        result.shortened = result.shortened || shorter.size() != line.size();
        line = shorter;
    }
    result.shown = result.shortened ? lines.join(QLatin1Char('\n')) : text;
    return result;
}

} // namespace MessageText
