#include "src/net/KxSocialAuthRequest.h"

#include "src/net/KxServerSettings.h"

void KxSocialAuthRequest::socialAuth(std::int32_t which, const std::string& code, RequestCallback cb) {
    callback = std::move(cb);
    std::string body = kxnet::formText(
        {{"which", std::to_string(which)}, {"code", code}, {"useToken", which == 10 ? "0" : "1"}});
    kxnet::send(kGameApiHost() + "/api/user/oauth2_login", kxnet::Method::Post, body, kxnet::FourthHeader::AppId,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxSocialAuthRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "social auth failed");
    // Nobody to release it when no callback was given: it goes by itself.
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<void*>(this))) release();
}
