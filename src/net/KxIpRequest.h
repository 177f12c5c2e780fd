#pragma once
// Looks up the player's place by IP address and writes it into the own place
// card (KxUserAddressData), with the stored user's nickname and sex; calls
// nobody back and releases itself when done.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxIpRequest : public engine::Ref {
public:
    KxIpRequest() = default;

    // GET of the IP-lookup URL.
    void getIp();
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxIpRequest() override = default;
};
