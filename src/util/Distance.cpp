/*
 * Applies the haversine formula, converting degrees to radians first.
 */
#include "src/util/Distance.h"

#include <cmath>

namespace {
constexpr double kPi = 3.1415926;
constexpr double kEarthRadiusKm = 6378.137;
}  // namespace

double radian(double degrees) { return degrees * kPi / 180.0; }

double get_distance(double lat1, double lon1, double lat2, double lon2) {
    double r1 = radian(lat1);
    double r2 = radian(lat2);
    double a = r1 - r2;
    double b = radian(lon1) - radian(lon2);
    double h = std::pow(std::sin(a / 2), 2) + std::cos(r1) * std::cos(r2) * std::pow(std::sin(b / 2), 2);
    double s = 2 * std::asin(std::sqrt(h)) * kEarthRadiusKm;
    // Scaling around the rounding keeps four decimals: 1.23456 becomes 12345.6, then 12346, then
    // 1.2346.
    return std::round(s * 10000) / 10000;
}
