#pragma once
// The announcement list of an imported trip: one entry per later stop, each stepping
// the board and playing the first sound before it. The stops are spoken by their
// readings (ja-Hrkt in translations.txt), so that the speech engine says the place
// names as the operator does.
#include "routedata/gtfs/Feed.h"
#include "routedata/TapeFile.h"

#include <QString>
#include <vector>

namespace Gtfs {

// The reading of the name a stop is shown by (its parent station's for a pole), else
// that name.
QString readingOf(const Feed& feed, int stop);

// The reading of the trip's headsign; the last stop's when the trip has none.
QString headsignReadingOf(const Feed& feed, int trip);

// readings: of every row's stop, in order (at least two).
std::vector<TapeEntry> announcementsOf(const QString& headsign, const QStringList& readings);

} // namespace Gtfs
