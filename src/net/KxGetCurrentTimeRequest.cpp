/*
 * Sends a GET with an empty body and passes the outcome, with the request itself, to the callback
 * stored beforehand.
 */
#include "src/net/KxGetCurrentTimeRequest.h"

#include "src/net/KxServerSettings.h"

void KxGetCurrentTimeRequest::getTime(RequestCallback cb) {
    callback = std::move(cb);
    kxnet::send(kGameApiHost() + "/api/game/time", kxnet::Method::Get, {}, kxnet::FourthHeader::None,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxGetCurrentTimeRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "get currentTime failed");
    // Taken when resetCallback ran in flight; the deferred release keeps the object valid until
    // this method has returned.
    if (!kxnet::callOnce(callback, o.result, o.text, static_cast<void*>(this))) autorelease();
}
