#include "src/net/KxUserPetRequest.h"

#include "src/net/KxServerSettings.h"

void KxUserPetRequest::getPet(RequestCallback cb) {
    callback = std::move(cb);
    std::string url = kGameApiHost() + "/api/game/clean/roles?" + kxnet::formText({{"appId", kAppId}});
    kxnet::send(url, kxnet::Method::Get, {}, kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxUserPetRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "get Pet failed");
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<void*>(this))) release();
}
