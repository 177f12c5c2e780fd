/*
 * Posts the search as a form to the match host and reports the outcome through the stored
 * callback, which gets no pointer to the request. The completion gives up the creator's reference,
 * so the creator must not release the request as well.
 */
#include "src/net/KxMatchPlayerRequest.h"

#include "src/net/KxServerSettings.h"

void KxMatchPlayerRequest::matchPlayer(const std::string& from, const std::string& fromSeq, const std::string& word,
                                       const std::string& condition, MatchRequestCallback cb) {
    callback = std::move(cb);
    std::vector<std::pair<std::string, std::string>> members{{"from", from}, {"from_seq", fromSeq}, {"word", word}};
    if (!condition.empty()) members.emplace_back("condition", condition);
    std::string url = kMatchHost() + "/game_random/" + std::to_string(kAppIdNumber) + "/match";
    kxnet::send(url, kxnet::Method::Post, kxnet::formText(members), kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxMatchPlayerRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "match player failed");
    // Keeps itself alive through the callback, which may silence it or start a newer search.
    retain();
    kxnet::callOnce(callback, o.result, o.text);
    release();
    // The first release undoes the retain above; this one drops the creator's reference and may
    // destroy the object.
    release();
}
