#pragma once
// A recorded track, as read from a GPX file or an NMEA log: its fixes in time order,
// and what had to be left out of it.
#include "base/DataProblem.h"
#include "ride/Fix.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

struct Track {
    Fixes fixes;                      // times never go back; a lost fix marks a gap
    std::vector<DataProblem> problems; // points left out, with their line
    std::optional<QString> failure;   // the track cannot be ridden at all, and why

    // The first thing worth telling the user, or empty.
    QString message() const;
};

namespace TrackFile {

inline constexpr qint64 MaxBytes = qint64(64) << 20;
inline constexpr std::size_t MaxFixes = 2'000'000;

// A GPX 1.1 file (track points with times) or an NMEA 0183 log (RMC and GGA
// sentences), told apart by their content.
Track read(const QString& path);
Track parse(QByteArrayView bytes);

// Takes a fix into a track being read: a point whose time goes back is left out (a
// problem on line), one that repeats the last one's time silently; a lost fix follows
// only a valid one.
void append(Track& track, const Fix& fix, int line);

} // namespace TrackFile
