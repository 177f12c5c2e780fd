#pragma once
// Uploads the result of a duel. The callback is called on every completion
// and the receiver releases the request.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxUploadScoreRequest : public engine::Ref {
public:
    KxUploadScoreRequest() = default;

    // POST "/api/game/clean/update_score" with "appId=3100&mode=<mode>&win=<code>":
    // win code "2" for a won duel (2), "0" for a lost one (0), "1" otherwise.
    void uploadScore(const std::string& mode, std::int32_t result, RequestCallback callback);
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxUploadScoreRequest() override = default;

private:
    RequestCallback callback;
};
