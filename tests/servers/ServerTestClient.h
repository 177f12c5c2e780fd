#pragma once
// A small blocking HTTP client for the servers' own tests.
#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

namespace standin::testing {

struct Answer {
    bool arrived = false;
    int status = 0;
    std::string body;
};

// Only "POST" sends the body, as form data; any other method name becomes a GET without it.
inline Answer call(int port, const std::string& method, const std::string& target, const std::string& body = {},
                   const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    client.set_connection_timeout(5, 0);
    httplib::Headers h;
    for (const auto& [n, v] : headers) h.emplace(n, v);
    httplib::Result r = method == "POST"
                            ? client.Post(target.c_str(), h, body, "application/x-www-form-urlencoded")
                            : client.Get(target.c_str(), h);
    Answer a;
    // Without a response the defaults stay, and status is 0.
    if (r) {
        a.arrived = true;
        a.status = r->status;
        a.body = r->body;
    }
    return a;
}

}  // namespace standin::testing
