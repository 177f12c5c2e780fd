#pragma once
// Great-circle distance between two places on a sphere of radius 6378.137 km.

// Degrees to radians, with pi taken as 3.1415926.
double radian(double degrees);

// Haversine distance in kilometres between (lat1, lon1) and (lat2, lon2), all in
// degrees, rounded to the nearest ten-thousandth of a kilometre.
double get_distance(double lat1, double lon1, double lat2, double lon2);
