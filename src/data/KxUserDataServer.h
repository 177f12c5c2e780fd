#pragma once
// How the player data reaches the game server: one call per request kind, each
// completing once on the main thread with the request's result code and reply
// text. The standard server sends the real requests; tests put a recording
// one in its place.
#include <functional>
#include <memory>
#include <string>

class KxUserDataServer {
public:
    using Reply = std::function<void(int result, const std::string& reply)>;

    virtual ~KxUserDataServer() = default;

    // The own player record.
    virtual void getInfo(const std::string& userId, Reply done) = 0;
    // The character catalogue.
    virtual void getPet(Reply done) = 0;
    // Buys or grants a character: buyCoin is kept with the request, coins is -1
    // for a purchase at the server's price and 0 for a free grant.
    virtual void buyPet(const std::string& roleId, int buyCoin, int coins, Reply done) = 0;
    // A duel result.
    virtual void uploadScore(const std::string& mode, int win, Reply done) = 0;
    // New absolute values as a JSON object text.
    virtual void uploadData(const std::string& extraData, Reply done) = 0;

    // The server that sends the game server's requests over HTTP.
    static std::shared_ptr<KxUserDataServer> standard();
};
