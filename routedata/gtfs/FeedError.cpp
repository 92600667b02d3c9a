/*
 * Builds one line of text from the place and the message, skipping unset parts; without any place
 * the message stands alone.
 */
#include "routedata/gtfs/FeedError.h"

namespace Gtfs {

QString FeedError::text() const
{
    QString place = file;
    if (line > 0)
        place += QLatin1Char(':') + QString::number(line);
    if (column > 0)
        place += QLatin1Char(':') + QString::number(column);
    if (!columnName.isEmpty())
        place += QStringLiteral(" (%1)").arg(columnName);
    return place.isEmpty() ? what : place + QStringLiteral(": ") + what;
}

} // namespace Gtfs
