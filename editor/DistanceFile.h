#pragma once
// The stops' distances, which a fare file has no place for, kept beside it in
// "<fare file>.km": one line per stop, kilometres as a decimal number or empty.
#include <QString>
#include <optional>
#include <vector>

namespace DistanceFile {

using Distances = std::vector<std::optional<double>>;

QString pathFor(const QString& fareFile);
// A missing file gives no distances; a line that is not a distance gives none.
Distances read(const QString& path);
// Writes the distances, replacing the old file only when the new one is complete; with
// no distance at all the old file is removed. Returns the reason on failure.
std::optional<QString> write(const QString& path, const Distances& distances);

} // namespace DistanceFile
