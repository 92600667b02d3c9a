#include "app/ViewSettings.h"

#include "base/ProgramInfo.h"

#include <QSettings>
#include <cmath>

namespace {

const QString ZoomKey = QStringLiteral("Board/Zoom");
const QString FullScreenKey = QStringLiteral("Board/FullScreen");
const QString AlwaysOnTopKey = QStringLiteral("Board/AlwaysOnTop");
const QString BrightLitPanelKey = QStringLiteral("Board/BrightLitPanel");

int readZoom(const QSettings& file, int fallback)
{
    bool ok = false;
    const double value = file.value(ZoomKey).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value != std::floor(value) || value < 1 || value > 4)
        return fallback;
    return int(value);
}

bool readSwitch(const QSettings& file, const QString& key, bool fallback)
{
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

QString ViewSettings::defaultFilePath()
{
    return ProgramInfo::sideFilePath(QStringLiteral(".view.ini"));
}

ViewSettings ViewSettings::load(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    ViewSettings view;
    view.zoom = readZoom(file, view.zoom);
    view.fullScreen = readSwitch(file, FullScreenKey, view.fullScreen);
    view.alwaysOnTop = readSwitch(file, AlwaysOnTopKey, view.alwaysOnTop);
    view.brightLitPanel = readSwitch(file, BrightLitPanelKey, view.brightLitPanel);
    return view;
}

bool ViewSettings::save(const QString& path) const
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(ZoomKey, zoom);
    file.setValue(FullScreenKey, fullScreen);
    file.setValue(AlwaysOnTopKey, alwaysOnTop);
    file.setValue(BrightLitPanelKey, brightLitPanel);
    file.sync();
    return file.status() == QSettings::NoError;
}
