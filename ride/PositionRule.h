#pragma once
// When a vehicle on its position should step the board: once it has left the circle of
// the stop the board shows (the bus stood there or drove through it) heading for the
// next stop; or, when it is inside the circle of one of the next stops without having
// been in the shown one's (the stop was missed), once to catch up, however long it stays
// there. Stops further on are not looked at: a loop route passes by its last stops on
// its way out. Leaving takes the radius plus a margin for the receiver's noise, so a bus
// standing in the circle never steps.
#include "ride/Fix.h"
#include "routedata/StopsFile.h"

#include <optional>

class PositionRule {
public:
    static constexpr double DefaultRadius = 30;   // metres
    static constexpr double NoiseMargin = 15;     // a standing receiver's wander, metres
    static constexpr int CatchUpStops = 2;        // placed stops after the shown one

    PositionRule(const StopsFile::Stops& stops, double radius = DefaultRadius);

    // The board shows row (0-based); forgets what was seen of the stop before.
    void setRow(int row);
    int row() const { return m_row; }

    // Takes a valid fix; true when the board is to step forward once now. The rule's
    // row then moves on by one.
    bool take(const Fix& fix);

    // The next stop with a place after the shown row, and the distance to it from the
    // last fix (nullopt when there is none).
    std::optional<int> nextStop() const;
    std::optional<double> distanceToNext() const { return m_toNext; }

private:
    std::optional<double> distanceTo(int row, const Fix& fix) const;
    std::optional<int> placedAfter(int row) const;
    bool leftForNext(const Fix& fix) const;
    // The one of the next CatchUpStops stops whose circle holds the fix, when the fix is
    // nearer to it than to the shown stop.
    std::optional<int> laterStopInside(const Fix& fix) const;
    void moveOn();

    StopsFile::Stops m_stops;
    double m_radius;
    int m_row = 0;
    bool m_wasInside = false;   // the vehicle has been inside the shown stop's circle
    std::optional<int> m_caughtUpIn;  // the later stop whose circle has caught up
    std::optional<double> m_toNext;
};
