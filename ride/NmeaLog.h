#pragma once
// NMEA 0183 logs as receivers write them: one sentence a line, "$GPRMC,..." or
// "$GPGGA,..." (any talker), with or without the "*hh" checksum. Other sentences are
// skipped. A sentence whose checksum does not match, or whose fields do not read, is
// left out and named. RMC status V and GGA quality 0 are a lost fix.
#include "ride/Track.h"

namespace NmeaLog {

Track parse(QByteArrayView bytes);

// Whether bytes look like an NMEA log (a line starting with '$' before anything else).
bool looksLike(QByteArrayView bytes);

} // namespace NmeaLog
