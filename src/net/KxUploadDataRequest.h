#pragma once
// Uploads new absolute values (power, coins, match cards) as a JSON text. The
// receiver releases the request; the coin-goods purchase keeps its new totals
// in the three fields and reads them back in its completion.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxUploadDataRequest : public engine::Ref {
public:
    KxUploadDataRequest() = default;

    // POST "/api/game/clean/update_score" with "appId=3100&mode=2&win=-1&extraData=<text>".
    void uploadData(const std::string& extraData, RefRequestCallback callback);
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

    std::int32_t powerTotal = 0;
    std::int32_t goldTotal = 0;
    std::int32_t matchCardTotal = 0;

protected:
    ~KxUploadDataRequest() override = default;

private:
    RefRequestCallback callback;
};
