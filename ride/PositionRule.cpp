/*
 * Decides from successive fixes when the board moves one row on. take() measures each valid fix
 * against the shown stop and the placed stops after it, notes in m_wasInside that the shown circle
 * was entered, and steps either on leaving that circle or on meeting a later one. Looking ahead
 * passes over stops without a place, yet a step is one row, so m_row can rest on such a stop.
 */
#include "ride/PositionRule.h"

PositionRule::PositionRule(const StopsFile::Stops& stops, double radius)
    : m_stops(stops), m_radius(radius)
{
}

void PositionRule::setRow(int row)
{
    m_row = row;
    m_wasInside = false;
    m_caughtUpIn.reset();
    m_toNext.reset();
}

std::optional<double> PositionRule::distanceTo(int row, const Fix& fix) const
{
    if (row < 0 || row >= int(m_stops.size()) || !m_stops[row].hasPlace())
        return std::nullopt;
    const StopsFile::Stop& s = m_stops[row];
    return Geo::metresBetween(*s.latitude, *s.longitude, fix.latitude, fix.longitude);
}

std::optional<int> PositionRule::placedAfter(int row) const
{
    for (int r = row + 1; r < int(m_stops.size()); ++r) {
        if (m_stops[r].hasPlace())
            return r;
    }
    return std::nullopt;
}

std::optional<int> PositionRule::nextStop() const
{
    return placedAfter(m_row);
}

bool PositionRule::leftForNext(const Fix& fix) const
{
    const auto here = distanceTo(m_row, fix);
    const auto next = placedAfter(m_row);
    // With the default radius of 30 and margin of 15, a fix 45 m away still counts as at the stop;
    // one at 46 m goes on to the direction test.
    if (!m_wasInside || !here || !next || *here <= m_radius + NoiseMargin)
        return false;
    // Heading for the next stop: nearer to it than the stop left behind is.
    const StopsFile::Stop& left = m_stops[m_row];
    const Fix stopPlace{0, *left.latitude, *left.longitude, true};
    return *distanceTo(*next, fix) < *distanceTo(*next, stopPlace);
}

std::optional<int> PositionRule::laterStopInside(const Fix& fix) const
{
    const auto here = distanceTo(m_row, fix);
    int looked = 0;
    // looked counts placed stops, not rows, so unplaced rows between do not use up the limit.
    for (auto r = placedAfter(m_row); r && looked < CatchUpStops; r = placedAfter(*r), ++looked) {
        const double d = *distanceTo(*r, fix);
        // The first circle that holds the fix settles it: if the shown stop is as near or nearer,
        // the answer is nullopt and no further stop is tried.
        if (d <= m_radius)
            return !here || d < *here ? r : std::nullopt;
    }
    return std::nullopt;
}

void PositionRule::moveOn()
{
    ++m_row;
    m_wasInside = false;
}

bool PositionRule::take(const Fix& fix)
{
    if (!fix.valid || !Geo::isPlace(fix.latitude, fix.longitude))
        return false;
    const auto next = placedAfter(m_row);
    m_toNext = next ? distanceTo(*next, fix) : std::nullopt;
    if (!next)
        return false;
    const auto here = distanceTo(m_row, fix);
    if (here && *here <= m_radius)
        m_wasInside = true;
    // A later stop's circle catches up once, however long the bus stays in it.
    const std::optional<int> later = m_wasInside ? std::nullopt : laterStopInside(fix);
    // Say row 3 is shown and the fix lies in row 5's circle: the board steps to row 4, and the
    // next fix there finds row 5 again, equal to m_caughtUpIn, so no second step follows.
    const bool catchUp = later && later != m_caughtUpIn;
    if (later)
        m_caughtUpIn = later;
    if (leftForNext(fix) || catchUp) {
        moveOn();
        // Arriving in the new row's circle at once (a missed stop caught up) counts.
        if (const auto d = distanceTo(m_row, fix); d && *d <= m_radius)
            m_wasInside = true;
        // m_row has changed, so the distance taken above belongs to the old row.
        const auto after = placedAfter(m_row);
        m_toNext = after ? distanceTo(*after, fix) : std::nullopt;
        return true;
    }
    return false;
}
