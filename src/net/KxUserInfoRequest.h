#pragma once
// Loads the player's data. The callback is called on every completion and
// the receiver releases the request.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxUserInfoRequest : public engine::Ref {
public:
    KxUserInfoRequest() = default;

    // GET "/api/game/clean/player?appId=3100&id=<user id>".
    void getInfo(const std::string& userId, RequestCallback callback);
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxUserInfoRequest() override = default;

private:
    RequestCallback callback;
};
