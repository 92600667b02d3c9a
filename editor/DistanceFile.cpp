/*
 * Keeps the stops' distances in a text file beside the fare file, matched to the stops by line
 * order alone. read and write leave the number format to CellText. A failed read looks the same as
 * a missing file, while a failed write returns its reason.
 */
#include "editor/DistanceFile.h"

#include "base/FileWrite.h"
#include "base/RegularFile.h"
#include "editor/CellText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace DistanceFile {

QString pathFor(const QString& fareFile)
{
    return fareFile + QStringLiteral(".km");
}

Distances read(const QString& path)
{
    Distances distances;
    // A distance file is a few kilobytes; a huge one is not ours.
    constexpr qint64 Limit = 1 << 20;
    const RegularFile::Contents contents = RegularFile::readAll(path, Limit);
    if (!contents.ok())
        return distances;
    const QList<QByteArray> lines = contents.bytes.split('\n');
    for (const QByteArray& line : lines) {
        const auto km = CellText::toKm(QString::fromUtf8(line));
        const auto* value = std::get_if<std::optional<double>>(&km);
        // A line that is refused still takes its place as an empty entry; dropping it would shift
        // the later distances to the wrong stops.
        distances.push_back(value ? *value : std::nullopt);
    }
    // write ends the last line with a newline too, so the split yields one empty piece too many.
    // Just one is dropped: "1.5\n\n" gives 1.5 and a stop without distance.
    if (!distances.empty() && !distances.back())
        distances.pop_back();
    return distances;
}

std::optional<QString> write(const QString& path, const Distances& distances)
{
    // Also true for an empty list, which therefore removes the file as well.
    if (std::none_of(distances.begin(), distances.end(), [](const auto& d) { return d.has_value(); })) {
        // Only a distance file of ours is removed, never whatever else has its name.
        if (RegularFile::checkTarget(path) == RegularFile::Target::NotRegular)
            return QStringLiteral("%1 は通常のファイルではありません。").arg(path);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return QStringLiteral("%1 を削除できません。").arg(path);
        return std::nullopt;
    }
    QByteArray bytes;
    for (const auto& d : distances)
        bytes += CellText::ofKm(d).toUtf8() + '\n';
    return FileWrite::replace(path, bytes);
}

} // namespace DistanceFile
