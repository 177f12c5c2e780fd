#pragma once
// The own and the opponent's place card and the distance between them.
// Main thread only.
#include <cstdint>
#include <string>

// One player's place card. A coordinate of 1000.0, or the pair 0.0, 0.0, means
// that the place is missing.
struct KxUserAddress {
    static constexpr double kMissingCoordinate = 1000.0;

    std::string userName;
    std::int32_t sex = 0;  // 1 is female
    std::string country;
    std::string city;
    std::string ip;
    double longitude = 0.0;
    double latitude = 0.0;
    std::string headUrl;
    std::int32_t socialType = 0;
    std::string socialId;

    // False when the place is missing.
    bool hasPlace() const;
};

class KxUserAddressData {
public:
    static KxUserAddressData* getInstance();

    KxUserAddress& getSelfAddress() { return mSelfAddress; }
    KxUserAddress& getPeerAddress() { return mPeerAddress; }
    // A new match: the opponent's place, IP and social account are forgotten;
    // name, sex and avatar stay.
    void clearPeerAddress();

    // Kilometres between the two cards, -1.0 when either place is missing.
    double getDistance() const;

    // The shown form of a distance: "%.1lf m" below 10 km, "%.1lf km" from 10 km,
    // empty for a negative or not-a-number distance.
    static std::string distanceText(double km);

private:
    KxUserAddressData() = default;
    KxUserAddress mSelfAddress;
    KxUserAddress mPeerAddress;
};
