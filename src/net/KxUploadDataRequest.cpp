#include "src/net/KxUploadDataRequest.h"

#include "src/net/KxServerSettings.h"

void KxUploadDataRequest::uploadData(const std::string& extraData, RefRequestCallback cb) {
    callback = std::move(cb);
    kxnet::send(kGameApiHost() + "/api/game/clean/update_score", kxnet::Method::Post,
                kxnet::formText({{"appId", kAppId}, {"mode", "2"}, {"win", "-1"}, {"extraData", extraData}}),
                kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxUploadDataRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "get server address failed");
    // Nobody to release it when no callback was given: it goes by itself.
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<engine::Ref*>(this))) release();
}
