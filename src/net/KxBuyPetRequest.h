#pragma once
// Buys or grants a character. The callback is called on every completion; the
// receiver reads getRoleId and releases the request.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxBuyPetRequest : public engine::Ref {
public:
    KxBuyPetRequest() = default;

    virtual std::string getRoleId() const { return roleId_; }
    virtual void setRoleId(const std::string& roleId) { roleId_ = roleId; }
    virtual std::int32_t getBuyCoin() const { return buyCoin_; }
    virtual void setBuyCoin(std::int32_t coins) { buyCoin_ = coins; }

    // POST "/api/game/clean/buy" with "appId=3100&roleId=.." and, unless coins
    // is -1, "&coins=<coins>".
    void buyPet(const std::string& roleId, RequestCallback callback, std::int32_t coins);
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxBuyPetRequest() override = default;

private:
    std::string roleId_;
    std::int32_t buyCoin_ = 0;
    RequestCallback callback;
};
