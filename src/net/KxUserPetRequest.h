#pragma once
// Loads the character catalogue. The callback is called on every completion
// and the receiver releases the request.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxUserPetRequest : public engine::Ref {
public:
    KxUserPetRequest() = default;

    // GET "/api/game/clean/roles?appId=3100".
    void getPet(RequestCallback callback);
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxUserPetRequest() override = default;

private:
    RequestCallback callback;
};
