// Recorded tracks of any content, GPX or NMEA: reading never crashes, the fixes come in
// time order with places in range, and the position rule takes them all on a route
// without stepping more than once per fix.
#include "FuzzSupport.h"

#include "ride/PositionRule.h"
#include "ride/Track.h"

#include <cstdlib>

namespace {

StopsFile::Stops line()
{
    StopsFile::Stops stops(6);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        stops[i].latitude = 35.68;
        stops[i].longitude = 139.70 + 0.0033 * double(i);
    }
    return stops;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Track track = TrackFile::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)track.message();
    PositionRule rule(line());
    rule.setRow(0);
    for (std::size_t i = 0; i < track.fixes.size(); ++i) {
        const Fix& f = track.fixes[i];
        if (i > 0 && f.time <= track.fixes[i - 1].time)
            std::abort();
        if (f.valid && !Geo::isPlace(f.latitude, f.longitude))
            std::abort();
        const int before = rule.row();
        if (rule.take(f) != (rule.row() == before + 1) || rule.row() < before)
            std::abort();
    }
    return 0;
}
