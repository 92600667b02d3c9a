/*
 * Writes the console's place to the view file whenever a row is shown or the view changes, and
 * hands it back to the console in resume. m_kept mirrors the place in the file, so that keep can
 * tell whether a write is needed. load takes the three values as one: if one is bad, none is used.
 */
#include "app/LastRide.h"

#include "app/BoardView.h"
#include "base/SideSettings.h"
#include "route/RouteSetting.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

const QString RouteKey = QStringLiteral("LastRide/Route");
const QString SectionKey = QStringLiteral("LastRide/Section");
const QString RowKey = QStringLiteral("LastRide/Row");
constexpr int MaxSection = 300;

bool isRouteNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(RouteSetting::MaxRouteDigits));
    return digits.match(text).hasMatch();
}

// A whole number in [low, high], or 0.
int wholeNumber(const QSettings& file, const QString& key, int low, int high)
{
    bool ok = false;
    const int value = file.value(key).toString().trimmed().toInt(&ok);
    // 0 can stand for failure because both callers have a lower limit of 1; a section of 301 or
    // abc gives 0.
    return ok && value >= low && value <= high ? value : 0;
}

} // namespace

std::optional<LastRide::Place> LastRide::load(const QString& viewFile)
{
    const SideSettings::File side(viewFile);
    const QSettings& file = side.values();
    Place place;
    place.route = file.value(RouteKey).toString().trimmed();
    place.section = wholeNumber(file, SectionKey, 1, MaxSection);
    place.row = wholeNumber(file, RowKey, 1, RouteState::MaxRows);
    if (!isRouteNumber(place.route) || place.section == 0 || place.row == 0)
        return std::nullopt;
    return place;
}

bool LastRide::save(const QString& viewFile, const Place& place)
{
    SideSettings::File side(viewFile);
    QSettings& file = side.values();
    file.setValue(RouteKey, place.route);
    file.setValue(SectionKey, place.section);
    file.setValue(RowKey, place.row);
    // side.save() gives a result that tests true on failure, hence the negation.
    return !side.save();
}

LastRide::LastRide(frmCtl& console, BoardView& view, const QString& viewFile)
    : m_console(console), m_view(view), m_file(viewFile)
{
    connect(&console, &frmCtl::rowShown, this, &LastRide::keep);
    // Turning the setting on emits changed too, so the present place is kept at once and not only
    // at the next row.
    connect(&view, &BoardView::changed, this, &LastRide::keep);
}

void LastRide::resume()
{
    if (!m_view.resumeLastRide())
        return;
    if (const std::optional<Place> place = load(m_file))
        m_console.ResumeRide(place->route, place->section, place->row);
}

// Only what the file does not hold yet is written: a step writes one small file, a
// change of the view none. The file is read once, for what it held before.
void LastRide::keep()
{
    const RouteState& route = m_console.routeState();
    // With no route set there is no place to keep, and the one in the file from an earlier run
    // stays.
    if (!m_view.resumeLastRide() || route.RouteNumber.isEmpty())
        return;
    if (!m_kept)
        m_kept = load(m_file);
    // CurrentRow counts from 0 and the kept row from 1, so the first row is stored as 1, the least
    // that load accepts.
    const Place now{route.RouteNumber, route.SectionNumber, route.CurrentRow + 1};
    // m_kept follows only a successful write, so a failed one is tried again at the next signal.
    // An empty m_kept differs from any place, so the first one is written.
    if (m_kept != now && save(m_file, now))
        m_kept = now;
}
