// Log-in control: the stored user, the social log-in with its authorization
// exchange, the after-log-in sequence, the message-server log-in, kick and log-out.
#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Value.h"
#include "engine/scene/Actions.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "src/net/KxIpRequest.h"
#include "src/net/KxRequestContext.h"
#include "src/net/KxSocialAuthRequest.h"

namespace {

// Takes a user from stored data or a provider's authorization to a message-server log-in, and back
// out again. autoLogin and the social path meet in afterLogin, which fetches the user data;
// onUserDataComplete then logs in to the message server, whose answer ends in
// onLoginMessageServer. One loginCallback is carried through these steps and finishLogin uses it
// up, so an answer that arrives after the attempt has ended finds none and is mostly ignored.
// loginState records how far the user got, and several failures hand it to the callback as their
// result.
constexpr SocialType kWeChat = 10;
constexpr SocialType kQQ = 11;
constexpr SocialType kFacebook = 13;

const std::string& text(const char* key) { return KxLocalize::locString(key); }

// The JSON text of a one-element array, written by the JSON writer so that the
// server's bytes cannot change its shape.
std::string oneElementArrayText(const std::string& element) {
    return engine::Json::writeCompact(engine::Value(engine::Value::Array{engine::Value(element)}));
}

}  // namespace

// Called by loadUserData, afterLogin and socialLogin, so the sources are in place whichever way a
// log-in begins. The functions look the module up when they run, and have a fallback text for when
// there is none.
void PindrokeModule::linkRequestContext() {
    KxRequestContextSources sources;
    sources.sessionId = [] {
        PindrokeModule* module = existingInstance();
        return module ? module->getSessionId() : std::string();
    };
    sources.clientVersion = [] {
        PindrokeModule* module = existingInstance();
        return module ? module->getClientVersion() : std::string("brindolay-");
    };
    sources.countryCode = [] {
        PindrokeModule* module = existingInstance();
        return module ? module->getCountryCode() : std::string();
    };
    KxRequestContext::install(std::move(sources));
}

void PindrokeModule::finishLogin(int result, const std::string& message) {
    if (!loginCallback) return;
    // Taken out of the field before the call, so a callback that starts another log-in can store
    // its own without it being wiped afterwards. It also means that one attempt reports once.
    LoginCallback callback = std::move(loginCallback);
    loginCallback = nullptr;
    callback(result, message);
}

bool PindrokeModule::loadUserData() {
    linkRequestContext();
    const bool stored = KxClearData::instance()->loadUserData(sessionId, selfUser);
    // State 0 is what autoLogin requires, so this must succeed before it.
    if (stored) loginState = 0;
    return stored;
}

bool PindrokeModule::autoLogin(LoginCallback callback) {
    loginCallback = std::move(callback);
    const bool ready = loginState == 0;
    if (ready) afterLogin();
    // True only says that the sequence was started; the outcome comes through the callback.
    return ready;
}

void PindrokeModule::afterLogin() {
    linkRequestContext();
    loginErrorMessage.clear();
    // The place lookup releases itself; nobody waits for it.
    (new KxIpRequest())->getIp();
    KxAdsConfig::getConfig();
    KxClearData* data = KxClearData::instance();
    data->setLoginTimes();
    data->setLoginTime("");
    // Needs selfUser.userId, so both callers must have filled selfUser before afterLogin.
    KxUserData::getInstance()->getUserData(selfUser.userId, [this](int result) { onUserDataComplete(result); });
}

void PindrokeModule::onUserDataComplete(int result) {
    inSocialLogin = 0;
    if (result == kGetInfoLoaded) {
        if (!bridge->isMessageServerLogined()) {
            // The outcome arrives later as shell event 7.
            bridge->loginMesssageServer(selfUser.userId, sessionId, selfUser.tcpServer, "CN", selfUser.countryCode);
        } else if (loginCallback) {
            loginState = 1;
            finishLogin(1, "");
        }
        return;
    }
    loginState = 0;
    if (result == kGetInfoUnauthorized) {
        // The server refused the session, so the stored copy goes too. The result -2 lets the
        // caller tell this from other failures, which give 0.
        KxClearData::instance()->clearUserData();
        finishLogin(-2, text("loginFailedTip") + "session Expired");
        return;
    }
    // Region 0 gets the Chinese suffix, any other region the English one.
    const char* suffix = KxLocalize::getRegion() == 0 ? "(获取用户信息失败)" : "(get user info failed)";
    finishLogin(0, text("loginFailedTip") + suffix);
}

void PindrokeModule::onLoginMessageServer(int result) {
    // Without a waiting callback the event is dropped and loginState stays as it is.
    if (!loginCallback) return;
    if (result == 0) {
        loginState = 1;
        finishLogin(1, "");
        return;
    }
    const char* suffix = result == 1106 ? ":session expired" : result == 1108 ? ":loginin another device" : ":message server";
    // Also kept in the field for getLoginErrorMessage, until the next afterLogin clears it.
    loginErrorMessage = text("loginFailedTip") + suffix;
    // Passes the state, not the server's code: 0 when a stored user was logging in, still -1 when
    // a social log-in began from the logged-out state.
    finishLogin(loginState, loginErrorMessage);
}

void PindrokeModule::onMessageServerKick(const char* /*reason*/) {
    // The listener is told first, while loginState still holds its value from before the kick.
    if (listener) listener->onServerKick();
    if (loginState == 1) bridge->loginoutMesssageServer();
    loginState = -1;
}

void PindrokeModule::userLoginout() {
    // Must come before the state is set to -1, because serversLoginout acts only in state 1.
    serversLoginout();
    loginState = -1;
}

void PindrokeModule::serversLoginout() {
    if (loginState != 1) return;
    bridge->loginoutMesssageServer();
    // Back to 0 and not -1: the user data is still there, so autoLogin can start again.
    loginState = 0;
}

void PindrokeModule::socialLogin(LoginCallback callback, SocialType provider) {
    linkRequestContext();
    // Provider and callback are stored before the shell is asked, since onSocialAuth needs the
    // callback and checkIsLoginDelay needs both.
    inSocialLogin = provider;
    loginCallback = std::move(callback);
    switch (provider) {
        case kFacebook:
            bridge->facebookLogin();
            break;
        case kQQ:
            bridge->qqLogin();
            break;
        case kWeChat:
            bridge->weChatLogin();
            break;
        default:
            break;
    }
}

void PindrokeModule::socialLogout() { bridge->socialLogout(); }

std::string PindrokeModule::providerFailureText(SocialType provider, int result) {
    switch (provider) {
        case kQQ:
            return text("sinaLoginTip");
        case kFacebook:
            return text("facebookLoginTip");
        case kWeChat:
            // Result 1 gives the localized tip; any other result says that the WeChat client is
            // not installed.
            return result == 1 ? text("weChatLoginTip") : std::string("未安装微信客户端");
        default:
            return std::string();
    }
}

void PindrokeModule::onSocialAuth(int result, const std::string& code, int provider) {
    if (!loginCallback) return;
    inSocialLogin = 0;
    // The shell has answered, so the delayed check must not report a failure while the exchange
    // below is running.
    if (loginCheckTimer) {
        stopAction(loginCheckTimer);
        loginCheckTimer = nullptr;
    }
    if (result == 0) {
        // Held until its completion has run.
        auto* request = new KxSocialAuthRequest();
        request->setWhich(provider);
        request->socialAuth(provider, code, [this](std::int32_t r, const std::string& reply, void* req) {
            onSocialAuthComplete(r, reply, req);
        });
        return;
    }
    const bool known = provider == kQQ || provider == kFacebook || provider == kWeChat;
    if (known) {
        finishLogin(loginState, providerFailureText(provider, result));
    } else {
        // There is no failure text for an unknown provider, so the callback is dropped without
        // being called.
        loginCallback = nullptr;
    }
}

void PindrokeModule::onSocialAuthComplete(int result, const std::string& reply, void* requestPointer) {
    auto* request = static_cast<KxSocialAuthRequest*>(requestPointer);
    if (loginCallback) {
        engine::Value root;
        // The reply is parsed only when the request itself succeeded; a reply that is not a JSON
        // object counts as a failure as well.
        const bool parsed = result == 0 && engine::Json::parse(reply, root) && root.isObject();
        if (!parsed) {
            finishLogin(loginState, text("loginFailedTip"));
        } else if (const std::int64_t errorCode = root["error_code"].asInt(); errorCode != 0) {
            finishLogin(loginState, text("loginFailedTip") + root["error"].asString());
        } else {
            sessionId = root["session_id"].asString();
            selfUser.userId = root["id"].asString();
            selfUser.nickName = bridge->stringUTF(root["nickname"].asString());
            selfUser.mobile = root["mobile"].asString();
            selfUser.sex = root["sex"].asInt32();
            selfUser.avatarUrl = root["avatar"].asString();
            selfUser.countryCode = root["countrycode"].asString();
            selfUser.locale = root["locale"].asString();
            const engine::Value& thirdPartId = root["third_part_id"];
            // A reply without this field leaves the earlier value in place.
            if (!thirdPartId.isNull()) selfUser.thirdPartId = thirdPartId.asString();
            // Only the first server is kept, again as array text: ["a","b"] becomes ["a"].
            // onUserDataComplete passes this text to the message-server log-in.
            selfUser.tcpServer = oneElementArrayText(root["tcp_server"].at(0).asString());
            selfUser.account = root["account"].asString();
            selfUser.createTime = root["create_time"].asInt();
            const SocialType provider = request ? request->getWhich() : 0;
            selfUser.socialType = provider;
            KxClearData::instance()->saveUserData(sessionId, selfUser);
            // The session and user are set and saved by now, as the requests started here read
            // them. The callback is not finished at this point; that happens in onUserDataComplete
            // or onLoginMessageServer.
            afterLogin();
            onLoginComplete(sessionId, selfUser.userId, selfUser.createTime);
            if (provider == kFacebook) gaEvent("注册登录", "facebook登录成功", "facebook登录");
            if (provider == kQQ) gaEvent("注册登录", "QQ登录成功", "QQ登录");
            if (provider == kWeChat) gaEvent("注册登录", "WeChat登录成功", "WeChat登录");
        }
    }
    // Done whether or not a callback was still waiting, and last, because getWhich is read from
    // the request above.
    if (request) request->release();
}

void PindrokeModule::onLoginComplete(const std::string& session, const std::string& userId, std::int64_t createTime) {
    bridge->onLoginComplete(session, userId, createTime);
}

void PindrokeModule::checkIsLoginDelay() {
    // The timer has just fired, so the pointer is dropped before onSocialAuth could try to stop
    // it.
    loginCheckTimer = nullptr;
    if (inSocialLogin == 0 || !loginCallback) return;
    if (inSocialLogin != kQQ && inSocialLogin != kFacebook && inSocialLogin != kWeChat) return;
    // The WeChat text here is its tip, whatever the shell would have said.
    finishLogin(loginState, providerFailureText(inSocialLogin, 1));
}
