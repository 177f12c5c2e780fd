/*
 * Keeps both players' place cards in one shared object and turns them into a distance and its
 * display text; a card without coordinates gives no distance.
 */
#include "src/data/KxUserAddressData.h"

#include <cmath>
#include <cstdio>

#include "src/util/Distance.h"

bool KxUserAddress::hasPlace() const {
    // Both values must be zero to count as missing: latitude 0.0 with longitude 9.5 is a real
    // place on the equator.
    if (latitude == 0.0 && longitude == 0.0) return false;
    return latitude != kMissingCoordinate && longitude != kMissingCoordinate;
}

KxUserAddressData* KxUserAddressData::getInstance() {
    static KxUserAddressData* instance = new KxUserAddressData();
    return instance;
}

void KxUserAddressData::clearPeerAddress() {
    mPeerAddress.country.clear();
    mPeerAddress.city.clear();
    mPeerAddress.ip.clear();
    mPeerAddress.socialId.clear();
    mPeerAddress.longitude = KxUserAddress::kMissingCoordinate;
    mPeerAddress.latitude = KxUserAddress::kMissingCoordinate;
    mPeerAddress.socialType = 0;
}

double KxUserAddressData::getDistance() const {
    if (!mSelfAddress.hasPlace() || !mPeerAddress.hasPlace()) return -1.0;
    return get_distance(mSelfAddress.latitude, mSelfAddress.longitude, mPeerAddress.latitude,
                        mPeerAddress.longitude);
}

std::string KxUserAddressData::distanceText(double km) {
    // Written as a negated comparison so that a not-a-number value, which fails every comparison,
    // is caught here too.
    if (!(km >= 0)) return {};
    char text[64];
    if (km < 10)
        std::snprintf(text, sizeof text, "%.1lf m", km * 1000);
    else
        std::snprintf(text, sizeof text, "%.1lf km", km);
    return text;
}
