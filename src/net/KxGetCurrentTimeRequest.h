#pragma once
// Asks the game server for its time. The receiver releases the request; when
// the callback was cleared in flight, the request autoreleases itself.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxGetCurrentTimeRequest : public engine::Ref {
public:
    KxGetCurrentTimeRequest() = default;

    // GET "/api/game/time" (no "Region-Code:" line).
    void getTime(RequestCallback callback);
    void resetCallback() { callback = nullptr; }
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxGetCurrentTimeRequest() override = default;

private:
    RequestCallback callback;
};
