#include "src/net/KxUserInfoRequest.h"

#include "src/net/KxServerSettings.h"

void KxUserInfoRequest::getInfo(const std::string& userId, RequestCallback cb) {
    callback = std::move(cb);
    std::string url = kGameApiHost() + "/api/game/clean/player?" + kxnet::formText({{"appId", kAppId}, {"id", userId}});
    kxnet::send(url, kxnet::Method::Get, {}, kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxUserInfoRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "get user info failed");
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<void*>(this))) release();
}
