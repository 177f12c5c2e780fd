#pragma once
// The stand-in match server: takes match requests ("from", "from_seq",
// "word" and an optional "condition") and keeps them for the pairing that a
// listener performs; it answers each request at once.
#include "servers/LoopbackHttpServer.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace standin {

struct MatchSearch {
    std::string from;       // the searching player's id
    std::string fromSeq;    // the search's sequence id
    std::string word;       // empty for a random match, else the friend code
    std::string condition;  // empty, or a JSON object text such as {"sex":1}
    bool hasCondition = false;
    std::string regionCode; // the "Region-Code:" header
};

class MatchServer {
public:
    using SearchListener = std::function<void(const MatchSearch&)>;

    explicit MatchServer(std::string appId = "3100");
    ~MatchServer();

    bool start(int port = 0);
    void stop();
    LoopbackHttpServer& http() { return http_; }
    std::string hostAndPort() const;
    // Path of the match request, "/game_random/3100/match".
    std::string matchPath() const;

    // Called on a server thread for every accepted search (pairing hooks in here).
    void setSearchListener(SearchListener listener);
    std::vector<MatchSearch> searches() const;

private:
    Reply match(const RecordedRequest& r);

    std::string appId_;
    LoopbackHttpServer http_;
    mutable std::mutex mutex_;
    std::vector<MatchSearch> searches_;
    SearchListener listener_;
};

}  // namespace standin
