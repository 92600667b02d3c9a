/*
 * Checks coordinates and measures distances on a sphere by the haversine formula.
 */
#include "ride/Fix.h"

#include <cmath>
#include <numbers>

namespace Geo {

bool isPlace(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90
        && std::abs(longitude) <= 180;
}

double metresBetween(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double EarthRadius = 6371008.8;
    constexpr double Radian = std::numbers::pi / 180;
    const double dLat = (lat2 - lat1) * Radian;
    const double dLon = (lon2 - lon1) * Radian;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1 * Radian) * std::cos(lat2 * Radian) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // For places on opposite sides of the globe rounding may lift the root just above 1, where
    // asin gives NaN, so it is capped.
    return 2 * EarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

} // namespace Geo
