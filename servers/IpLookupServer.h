#pragma once
// The stand-in IP place lookup: GET "/api/tovu/ip/info" answers
// {"info":[{"country","city","ip","lat","lon"}]} with the coordinates
// written as numbers with a fraction.
#include "servers/LoopbackHttpServer.h"

#include <mutex>
#include <string>

namespace standin {

struct IpPlace {
    std::string country = "US";
    std::string city = "Springfield";
    std::string ip;  // empty: the caller's address
    double lat = 39.78;
    double lon = -89.65;
};

class IpLookupServer {
public:
    static constexpr const char* kPath = "/api/tovu/ip/info";

    IpLookupServer();
    ~IpLookupServer();

    bool start(int port = 0);
    void stop();
    LoopbackHttpServer& http() { return http_; }
    std::string hostAndPort() const;
    void setPlace(IpPlace place);

private:
    Reply lookup(const RecordedRequest& r);

    LoopbackHttpServer http_;
    std::mutex mutex_;
    IpPlace place_;
};

}  // namespace standin
