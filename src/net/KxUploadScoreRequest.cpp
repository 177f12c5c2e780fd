#include "src/net/KxUploadScoreRequest.h"

#include "src/net/KxServerSettings.h"

void KxUploadScoreRequest::uploadScore(const std::string& mode, std::int32_t result, RequestCallback cb) {
    callback = std::move(cb);
    const char* win = result == 2 ? "2" : result == 0 ? "0" : "1";
    kxnet::send(kGameApiHost() + "/api/game/clean/update_score", kxnet::Method::Post,
                kxnet::formText({{"appId", kAppId}, {"mode", mode}, {"win", win}}), kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxUploadScoreRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "get server address failed");
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<void*>(this))) release();
}
