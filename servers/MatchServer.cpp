/*
 * Answers match requests over HTTP and hands each accepted one to a single listener. The
 * constructor routes POSTs on matchPath() to match(), which checks the fields, appends the search
 * to searches_ and calls the listener before it replies. mutex_ guards searches_ and listener_,
 * which server threads and callers share.
 */
#include "servers/MatchServer.h"

#include <nlohmann/json.hpp>

namespace standin {

using nlohmann::json;

MatchServer::MatchServer(std::string appId) : appId_(std::move(appId)), http_("match") {
    http_.route("POST", matchPath(), [this](const RecordedRequest& r) { return match(r); });
}

MatchServer::~MatchServer() { stop(); }

bool MatchServer::start(int port) { return http_.start(port); }
void MatchServer::stop() { http_.stop(); }

std::string MatchServer::hostAndPort() const { return "127.0.0.1:" + std::to_string(http_.port()); }
std::string MatchServer::matchPath() const { return "/game_random/" + appId_ + "/match"; }

void MatchServer::setSearchListener(SearchListener listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

std::vector<MatchSearch> MatchServer::searches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searches_;
}

Reply MatchServer::match(const RecordedRequest& r) {
    MatchSearch s;
    s.from = r.param("from");
    s.fromSeq = r.param("from_seq");
    s.word = r.param("word");
    s.hasCondition = r.hasParam("condition");
    s.condition = r.param("condition");
    s.regionCode = r.header("Region-Code");
    if (s.from.empty() || s.fromSeq.empty()) {
        return Reply{400, json{{"error_code", 400}, {"error", "from and from_seq are required"}}.dump()};
    }
    // With exceptions off, unreadable text parses to a discarded value, which is no object, so
    // "[1]" and "{" both get the 400.
    if (s.hasCondition && !json::parse(s.condition, nullptr, false).is_object()) {
        return Reply{400, json{{"error_code", 400}, {"error", "bad condition"}}.dump()};
    }
    // The listener runs on a copy outside the lock, so it may call searches() or
    // setSearchListener() itself.
    SearchListener listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        searches_.push_back(s);
        listener = listener_;
    }
    if (listener) listener(s);
    return Reply{200, json{{"error_code", 0}}.dump()};
}

}  // namespace standin
