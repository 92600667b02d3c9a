#include "base/SideSettings.h"

#include "base/RegularFile.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

namespace SideSettings {

bool mayRead(const QString& path)
{
    return RegularFile::isRegular(path);
}

bool mayWrite(const QString& path)
{
    const RegularFile::Target target = RegularFile::checkTarget(path);
    return target == RegularFile::Target::Absent || target == RegularFile::Target::Writable;
}

double number(const QSettings& file, const QString& key, double fallback, double low, double high)
{
    bool ok = false;
    const double value = file.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace SideSettings
