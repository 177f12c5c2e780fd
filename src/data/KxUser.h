#pragma once
// A user record: the own user (stored for automatic log-in) or the opponent.
#include <cstdint>
#include <string>

struct KxUser {
    std::string userId;
    std::string nickName;
    std::string mobile;
    std::int32_t sex = 0;  // 1 is female
    std::string avatarUrl;
    std::string countryCode;
    std::string tcpServer;  // message-server address
    std::string locale;
    std::string account;
    std::int64_t createTime = 0;
    std::string thirdPartId;  // id at the social log-in provider
    std::int32_t socialType = 0;

    bool isFemale() const { return sex == 1; }
    bool operator==(const KxUser& o) const {
        return userId == o.userId && nickName == o.nickName && mobile == o.mobile && sex == o.sex &&
               avatarUrl == o.avatarUrl && countryCode == o.countryCode && tcpServer == o.tcpServer &&
               locale == o.locale && account == o.account && createTime == o.createTime &&
               thirdPartId == o.thirdPartId && socialType == o.socialType;
    }
    bool operator!=(const KxUser& o) const { return !(*this == o); }
};
