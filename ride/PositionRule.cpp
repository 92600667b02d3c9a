#include "ride/PositionRule.h"

PositionRule::PositionRule(const StopsFile::Stops& stops, double radius)
    : m_stops(stops), m_radius(radius)
{
}

void PositionRule::setRow(int row)
{
    m_row = row;
    m_wasInside = false;
    m_toNext.reset();
}

bool PositionRule::isAtLastStop() const
{
    return !placedAfter(m_row);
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
    if (!m_wasInside || !here || !next || *here <= m_radius + NoiseMargin)
        return false;
    // Heading for the next stop: nearer to it than the stop left behind is.
    const StopsFile::Stop& left = m_stops[m_row];
    const Fix stopPlace{0, *left.latitude, *left.longitude, true};
    return *distanceTo(*next, fix) < *distanceTo(*next, stopPlace);
}

bool PositionRule::insideLaterStop(const Fix& fix) const
{
    const auto here = distanceTo(m_row, fix);
    for (auto r = placedAfter(m_row); r; r = placedAfter(*r)) {
        const double d = *distanceTo(*r, fix);
        if (d <= m_radius)
            return !here || d < *here;
    }
    return false;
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
    if (leftForNext(fix) || (!m_wasInside && insideLaterStop(fix))) {
        moveOn();
        // Arriving in the new row's circle at once (a missed stop caught up) counts.
        if (const auto d = distanceTo(m_row, fix); d && *d <= m_radius)
            m_wasInside = true;
        m_toNext.reset();
        return true;
    }
    return false;
}
