/*
 * Answers the place lookup from one stored IpPlace: the constructor registers the route, start()
 * opens it, and setPlace() changes later replies while the server runs, with mutex_ keeping a
 * reply from mixing two places.
 */
#include "servers/IpLookupServer.h"

#include <nlohmann/json.hpp>

namespace standin {

using nlohmann::json;

IpLookupServer::IpLookupServer() : http_("ip") {
    http_.route("GET", kPath, [this](const RecordedRequest& r) { return lookup(r); });
}

// Stops the listener here because mutex_ and place_ are destroyed before http_, and a running
// lookup() still uses them.
IpLookupServer::~IpLookupServer() { stop(); }

bool IpLookupServer::start(int port) { return http_.start(port); }
void IpLookupServer::stop() { http_.stop(); }
std::string IpLookupServer::hostAndPort() const { return "127.0.0.1:" + std::to_string(http_.port()); }

void IpLookupServer::setPlace(IpPlace place) {
    std::lock_guard<std::mutex> lock(mutex_);
    place_ = std::move(place);
}

Reply IpLookupServer::lookup(const RecordedRequest& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Doubles are written with a fraction ("30.0"), as the client requires.
    json place{{"country", place_.country},
               {"city", place_.city},
               {"ip", place_.ip.empty() ? r.remoteAddress : place_.ip},
               {"lat", place_.lat},
               {"lon", place_.lon}};
    return Reply{200, json{{"info", json::array({place})}}.dump()};
}

}  // namespace standin
