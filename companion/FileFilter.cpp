/*
 * Splits the filter at its NULs, tidies each description and pattern list, and joins them into one
 * Qt name filter per pair.
 */
#include "companion/FileFilter.h"

#include "base/Cp932.h"

#include <QRegularExpression>

namespace LVP4Res {

namespace {

// The description as the user reads it, without a pattern list it may already end in.
QString bareDescription(const QString& description)
{
    // Only the last parenthesised group goes: "A (x)(*.wav)" becomes "A (x)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString bare = description;
    bare.remove(trailingPatterns);
    return bare.trimmed();
}

QString patternList(const QString& patterns)
{
    QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

QStringList toNameFilters(const QByteArray& filter)
{
    const QList<QByteArray> texts = filter.split('\0');
    QStringList filters;
    // Needing i + 1 skips a last description that has no pattern text after it.
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
        if (texts[i].isEmpty())
            break; // the closing NUL
        const QString patterns = patternList(Cp932::toUnicode(texts[i + 1]));
        if (patterns.isEmpty())
            continue;
        const QString description = bareDescription(Cp932::toUnicode(texts[i]));
        // "Sound" with "*.wav; *.mp3" gives "Sound(*.wav *.mp3)"; without a description the
        // patterns stand in for it.
        filters << (description.isEmpty() ? patterns : description) + QLatin1Char('(') + patterns
                        + QLatin1Char(')');
    }
    return filters;
}

} // namespace LVP4Res
