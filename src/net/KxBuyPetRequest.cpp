/*
 * Sends a purchase as a form post and hands the outcome, with the request itself, to the callback
 * stored before sending.
 */
#include "src/net/KxBuyPetRequest.h"

#include "src/net/KxServerSettings.h"

void KxBuyPetRequest::buyPet(const std::string& roleId, RequestCallback cb, std::int32_t coins) {
    callback = std::move(cb);
    roleId_ = roleId;
    std::vector<std::pair<std::string, std::string>> members{{"appId", kAppId}, {"roleId", roleId}};
    // Only -1 leaves the member out; 0 is still sent, as "coins=0".
    if (coins != -1) members.emplace_back("coins", std::to_string(coins));
    kxnet::send(kGameApiHost() + "/api/game/clean/buy", kxnet::Method::Post, kxnet::formText(members),
                kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxBuyPetRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "get server address failed");
    // With no callback to take over the request, it drops its own reference, so nothing may follow
    // this line.
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<void*>(this))) release();
}
