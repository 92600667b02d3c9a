#include "editor/DistanceFile.h"

#include "editor/CellText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace DistanceFile {

QString pathFor(const QString& fareFile)
{
    return fareFile + QStringLiteral(".km");
}

Distances read(const QString& path)
{
    Distances distances;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return distances;
    // A distance file is a few kilobytes; a huge one is not ours.
    constexpr qint64 Limit = 1 << 20;
    const QList<QByteArray> lines = file.read(Limit).split('\n');
    for (const QByteArray& line : lines) {
        const auto km = CellText::toKm(QString::fromUtf8(line));
        const auto* value = std::get_if<std::optional<double>>(&km);
        distances.push_back(value ? *value : std::nullopt);
    }
    if (!distances.empty() && !distances.back())
        distances.pop_back();
    return distances;
}

std::optional<QString> write(const QString& path, const Distances& distances)
{
    if (std::none_of(distances.begin(), distances.end(), [](const auto& d) { return d.has_value(); })) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return QStringLiteral("%1 を削除できません。").arg(path);
        return std::nullopt;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    for (const auto& d : distances)
        file.write(CellText::ofKm(d).toUtf8() + '\n');
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace DistanceFile
