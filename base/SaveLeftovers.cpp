#include "base/SaveLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace SaveLeftovers {

namespace {

// A save writes at most a few hundred kilobytes; a temporary file a minute old belongs to no save.
constexpr qint64 StaleAfterSeconds = 60;

// The six random characters of a temporary name mix at least two of lower-case letters,
// upper-case letters and digits; a name of one kind ("backup", "202612") is the user's.
bool looksRandom(QStringView suffix)
{
    const bool lower = std::any_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLower(); });
    const bool upper = std::any_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isUpper(); });
    const bool digit = std::any_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isDigit(); });
    return int(lower) + int(upper) + int(digit) >= 2;
}

} // namespace

int removeStale(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo file(path);
    const QRegularExpression pattern(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                         .arg(QRegularExpression::escape(file.fileName())));
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-StaleAfterSeconds);
    const QFileInfoList candidates = file.dir().entryInfoList(
        {file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QFileInfo& candidate : candidates) {
        if (pattern.match(candidate.fileName()).hasMatch() && looksRandom(QStringView(candidate.fileName()).right(6))
            && candidate.lastModified().toUTC() < staleBefore
            && QFile::remove(candidate.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace SaveLeftovers
