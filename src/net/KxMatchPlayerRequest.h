#pragma once
// Asks the match server for an opponent. The match itself arrives later as a
// notice; the request only reports whether the server took it, and releases
// itself after its completion.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxMatchPlayerRequest : public engine::Ref {
public:
    KxMatchPlayerRequest() = default;

    // POST "<match host>/game_random/3100/match" with
    // "from=..&from_seq=..&word=..[&condition=..]" (no condition member when empty).
    void matchPlayer(const std::string& from, const std::string& fromSeq, const std::string& word,
                     const std::string& condition, MatchRequestCallback callback);
    // The request completes silently.
    void setCallbackEmpty() { callback = nullptr; }
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxMatchPlayerRequest() override = default;

private:
    MatchRequestCallback callback;
};
