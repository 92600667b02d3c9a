#pragma once
// One position report of the vehicle: where it was and when, or that the receiver had
// no fix at that moment.
#include <QtGlobal>
#include <vector>

struct Fix {
    qint64 time = -1;        // milliseconds since 1970-01-01 UTC; -1 when unknown
    double latitude = 0;     // degrees, WGS 84
    double longitude = 0;
    bool valid = false;      // false: the receiver had lost its fix

    static Fix lost(qint64 time) { return Fix{time, 0, 0, false}; }
};

using Fixes = std::vector<Fix>;

namespace Geo {

// Both coordinates inside their ranges and finite.
bool isPlace(double latitude, double longitude);
// Great-circle distance in metres.
double metresBetween(double lat1, double lon1, double lat2, double lon2);

} // namespace Geo
