/*
 * Turns the board's view choices into text values under fixed keys in a side file and back.
 * Loading begins with a default-built object and hands each number or switch to its reader as the
 * fallback, so those defaults are stated only in the struct. Saving writes the same keys, so a new
 * field needs a key, a line in load and a line in save to be kept.
 */
#include "app/ViewSettings.h"

#include "base/ProgramInfo.h"
#include "base/SideSettings.h"

#include <QSettings>
#include <cmath>

namespace {

// Files already written hold these names: after renaming one, its saved value reads as missing and
// the default returns.
const QString ZoomKey = QStringLiteral("Board/Zoom");
const QString FullScreenKey = QStringLiteral("Board/FullScreen");
const QString AlwaysOnTopKey = QStringLiteral("Board/AlwaysOnTop");
const QString BrightLitPanelKey = QStringLiteral("Board/BrightLitPanel");
const QString LedLookKey = QStringLiteral("Board/LedLook");
const QString VerticalFormsKey = QStringLiteral("Board/VerticalForms");
const QString ResumeLastRideKey = QStringLiteral("Board/ResumeLastRide");
const QString ColoursBeforeLedLookKey = QStringLiteral("Board/ColoursBeforeLedLook");
constexpr qsizetype LedLookColours = 8;

int readZoom(const QSettings& file, int fallback)
{
    bool ok = false;
    const double value = file.value(ZoomKey).toString().trimmed().toDouble(&ok);
    // Going through a double lets "2.0" count as 2, while "2.5" fails the floor test. "nan" and
    // "inf" parse as numbers too, hence the finite check. The range is settled before the cast
    // below, so that is exact.
    if (!ok || !std::isfinite(value) || value != std::floor(value) || value < 1 || value > 4)
        return fallback;
    return int(value);
}

// Compares words instead of using QVariant's toBool, which takes nearly any text as true. Here "
// TRUE " is true, while "yes" or a missing value gives the fallback.
bool readSwitch(const QSettings& file, const QString& key, bool fallback)
{
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

// Eight colours 0..0xFFFFFF separated by commas; anything else reads as none.
QList<OleColor> readColours(const QSettings& file)
{
    // An empty or missing value splits into one empty word, which fails the number check below and
    // so reads as no colours.
    const QStringList words = file.value(ColoursBeforeLedLookKey).toString().split(QLatin1Char(','));
    QList<OleColor> colours;
    for (const QString& word : words) {
        bool ok = false;
        const uint value = word.trimmed().toUInt(&ok);
        if (!ok || value > 0xFFFFFFu)
            return {};
        colours.append(OleColor(value));
    }
    return colours.size() == LedLookColours ? colours : QList<OleColor>();
}

// Decimal, because readColours parses base ten: RGB(255, 128, 0) is written as 33023. An empty
// list becomes empty text.
QString writtenColours(const QList<OleColor>& colours)
{
    QStringList words;
    for (OleColor colour : colours)
        words << QString::number(colour);
    return words.join(QLatin1Char(','));
}

} // namespace

QString ViewSettings::defaultFilePath()
{
    return ProgramInfo::sideFilePath(QStringLiteral(".view.ini"));
}

ViewSettings ViewSettings::load(const QString& path)
{
    const SideSettings::File side(path);
    const QSettings& file = side.values();
    ViewSettings view;
    view.zoom = readZoom(file, view.zoom);
    view.fullScreen = readSwitch(file, FullScreenKey, view.fullScreen);
    view.alwaysOnTop = readSwitch(file, AlwaysOnTopKey, view.alwaysOnTop);
    view.brightLitPanel = readSwitch(file, BrightLitPanelKey, view.brightLitPanel);
    view.ledLook = readSwitch(file, LedLookKey, view.ledLook);
    view.verticalForms = readSwitch(file, VerticalFormsKey, view.verticalForms);
    view.resumeLastRide = readSwitch(file, ResumeLastRideKey, view.resumeLastRide);
    view.coloursBeforeLedLook = readColours(file);
    return view;
}

bool ViewSettings::save(const QString& path) const
{
    SideSettings::File side(path);
    QSettings& file = side.values();
    file.setValue(ZoomKey, zoom);
    file.setValue(FullScreenKey, fullScreen);
    file.setValue(AlwaysOnTopKey, alwaysOnTop);
    file.setValue(BrightLitPanelKey, brightLitPanel);
    file.setValue(LedLookKey, ledLook);
    file.setValue(VerticalFormsKey, verticalForms);
    file.setValue(ResumeLastRideKey, resumeLastRide);
    file.setValue(ColoursBeforeLedLookKey, writtenColours(coloursBeforeLedLook));
    return !side.save();
}
