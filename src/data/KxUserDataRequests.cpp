// The standard server of the player data: the game server's requests over HTTP.
#include <memory>

#include "src/data/KxUserDataServer.h"
#include "src/net/KxBuyPetRequest.h"
#include "src/net/KxUploadDataRequest.h"
#include "src/net/KxUploadScoreRequest.h"
#include "src/net/KxUserInfoRequest.h"
#include "src/net/KxUserPetRequest.h"

namespace {

// The receiver's side of the request frame: hand the outcome on, then release
// the request it came with.
template <class Request>
RequestCallback releasing(KxUserDataServer::Reply done) {
    // Request must be the class of the object that calls back, because a void pointer carries no
    // type to check the cast against. The reply is handed on before the release, so its text stays
    // valid even if the request owns it.
    return [done = std::move(done)](std::int32_t result, const std::string& reply, void* request) {
        if (done) done(result, reply);
        static_cast<Request*>(request)->release();
    };
}

class HttpUserDataServer : public KxUserDataServer {
public:
    // The pointer from new is not kept anywhere here; the completion releases the request, which
    // makes that call the end of this side's ownership.
    void getInfo(const std::string& userId, Reply done) override {
        (new KxUserInfoRequest())->getInfo(userId, releasing<KxUserInfoRequest>(std::move(done)));
    }
    void getPet(Reply done) override {
        (new KxUserPetRequest())->getPet(releasing<KxUserPetRequest>(std::move(done)));
    }
    void buyPet(const std::string& roleId, int buyCoin, int coins, Reply done) override {
        // The price is stored on the request before buyPet starts it, while coins travels as an
        // argument of the call.
        auto* request = new KxBuyPetRequest();
        request->setBuyCoin(buyCoin);
        request->buyPet(roleId, releasing<KxBuyPetRequest>(std::move(done)), coins);
    }
    void uploadScore(const std::string& mode, int win, Reply done) override {
        (new KxUploadScoreRequest())->uploadScore(mode, win, releasing<KxUploadScoreRequest>(std::move(done)));
    }
    void uploadData(const std::string& extraData, Reply done) override {
        (new KxUploadDataRequest())
            ->uploadData(extraData, [done = std::move(done)](std::int32_t result, const std::string& reply,
                                                             engine::Ref* request) {
                // This callback gets an engine::Ref pointer, so the release needs no cast and the
                // releasing helper is not used.
                if (done) done(result, reply);
                request->release();
            });
    }
};

}  // namespace

std::shared_ptr<KxUserDataServer> KxUserDataServer::standard() {
    // Made on the first call and then shared by all callers; the class has no fields, so they
    // share no request state.
    static std::shared_ptr<KxUserDataServer> server = std::make_shared<HttpUserDataServer>();
    return server;
}
