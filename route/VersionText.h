#pragma once
// The text of the version box.
#include <QString>

namespace VersionText {

// Lines joined by CR LF and ending in one: the model number, the version, an empty
// line, the distributor line and the developer line ending with year.
QString Build(const QString& programName, int major, int minor, int revision, int year);

} // namespace VersionText
