#pragma once
// Exchanges the authorization code of a social log-in for the session and
// the user fields. The receiver releases the request after reading getWhich.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class KxSocialAuthRequest : public engine::Ref {
public:
    KxSocialAuthRequest() = default;

    virtual std::int32_t getWhich() const { return which_; }
    virtual void setWhich(std::int32_t which) { which_ = which; }

    // POST "/api/user/oauth2_login" with "which=..&code=..&useToken=0|1".
    void socialAuth(std::int32_t which, const std::string& code, RequestCallback callback);
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~KxSocialAuthRequest() override = default;

private:
    std::int32_t which_ = 0;
    RequestCallback callback;
};
