#pragma once
// GPX 1.1 tracks: the points of every track segment, in file order, each with its
// <time>. A point without a time or with a place out of range is left out and named;
// a new segment begins after a gap, which reads as a lost fix.
#include "ride/Track.h"

namespace GpxTrack {

Track parse(QByteArrayView bytes);

bool looksLike(QByteArrayView bytes);

} // namespace GpxTrack
