/*
 * Builds the version box's text from the values passed in.
 */
#include "route/VersionText.h"

#include <QStringList>

namespace VersionText {

QString Build(const QString& programName, int major, int minor, int revision, int year)
{
    const QStringList lines = {
        QStringLiteral("型番：") + programName,
        QStringLiteral("バージョン：%1.%2.%3").arg(major).arg(minor).arg(revision),
        QString(),
        QStringLiteral("配布元：ルヴァノ プロジェクト"),
        QStringLiteral("開発：ルヴァノ開発チーム (C) %1").arg(year),
    };
    const QString crlf = QStringLiteral("\r\n");
    // join() puts CR LF only between the lines, so the closing one is added separately.
    return lines.join(crlf) + crlf;
}

} // namespace VersionText
