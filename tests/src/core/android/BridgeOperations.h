#pragma once
// Every bridge operation that calls the shell, with sample arguments and the
// arguments as the stand-in shell records them.
#include <functional>
#include <string>
#include <vector>

#include "src/core/android/PindrokeInterfaceAndroid.h"

namespace bridgetest {

struct BridgeOperation {
    const char* method;                                       // the shell method
    std::function<std::string(PindrokeInterfaceAndroid&)> call;  // its result as text
    std::vector<std::string> recorded;
    char answer;  // 'V', 'Z' or 'L'
};

inline std::string text(bool b) { return b ? "true" : "false"; }

inline std::vector<BridgeOperation> bridgeOperations() {
    using B = PindrokeInterfaceAndroid;
    auto v = [](std::function<void(B&)> f) {
        return [f](B& b) {
            f(b);
            return std::string();
        };
    };
    return {
        {"loginMessageServer", [](B& b) { return text(b.loginMesssageServer("u1", "s1", "[\"h\"]", "CN", "EG")); },
         {"u1", "s1", "[\"h\"]", "CN", "EG"}, 'Z'},
        {"logoutMessageServer", v([](B& b) { b.loginoutMesssageServer(); }), {}, 'V'},
        {"isMessageServerLogin", [](B& b) { return text(b.isMessageServerLogined()); }, {}, 'Z'},
        {"beginMedia", v([](B& b) { b.mediaInit(true); }), {}, 'V'},
        {"endMedia", v([](B& b) { b.mediaRelease(); }), {}, 'V'},
        {"pauseVideo", v([](B& b) { b.pauseVideo(); }), {}, 'V'},
        {"resumeVideo", v([](B& b) { b.resumeVideo(); }), {}, 'V'},
        {"gameCall", [](B& b) { return text(b.gameCallup("p1", 3100)); }, {"p1", "3100"}, 'Z'},
        {"gameReCall", [](B& b) { return text(b.gameReCall("p2", 3100)); }, {"p2", "3100"}, 'Z'},
        {"gameHangup", [](B& b) { return text(b.gameHangup("p3", 0)); }, {"p3", "0"}, 'Z'},
        {"gameCallAccept", v([](B& b) { b.acceptGameCall("c1", 3100); }), {"c1", "3100"}, 'V'},
        {"gameCallReject", v([](B& b) { b.rejectGameCall("c2", 5); }), {"c2", "5"}, 'V'},
        {"newVersion", v([](B& b) { b.newVersion("http://u/new"); }), {"http://u/new"}, 'V'},
        {"openUrl", v([](B& b) { b.openUrl("http://u/terms"); }), {"http://u/terms"}, 'V'},
        {"gaScreen", v([](B& b) { b.gaScreen("大厅"); }), {"大厅"}, 'V'},
        {"gaEvent", v([](B& b) { b.gaEvent("按钮点击", "a", "l"); }), {"按钮点击", "a", "l"}, 'V'},
        {"facebookLogin", v([](B& b) { b.facebookLogin(); }), {}, 'V'},
        {"qqLogin", v([](B& b) { b.qqLogin(); }), {}, 'V'},
        {"weChatLogin", v([](B& b) { b.weChatLogin(); }), {}, 'V'},
        {"socialLogout", v([](B& b) { b.socialLogout(); }), {}, 'V'},
        {"startFeedBack", v([](B& b) { b.popFeedback(); }), {}, 'V'},
        {"showBulletin", v([](B& b) { b.showBulletin("http://u/b"); }), {"http://u/b"}, 'V'},
        {"hideBulletin", v([](B& b) { b.hideBulletin(); }), {}, 'V'},
        {"showBannerAds", v([](B& b) { b.showBannerAds(); }), {}, 'V'},
        {"hideBannerAds", v([](B& b) { b.hideBannerAds(); }), {}, 'V'},
        {"showInterstitial", v([](B& b) { b.showInterstitial(2); }), {"2"}, 'V'},
        {"isAdReady", [](B& b) { return text(b.adIsReady(2)); }, {"2"}, 'Z'},
        {"playBotVideo", v([](B& b) { b.playBotVideo("http://u/v.mp4"); }), {"http://u/v.mp4"}, 'V'},
        {"stopBotVideo", v([](B& b) { b.stopBotVideo(); }), {}, 'V'},
        {"getPeerFrame", [](B& b) { return text(b.getPeerFrame(1, "shot1")); }, {"1", "shot1"}, 'Z'},
        {"getShotPathWithName", [](B& b) { return b.getShotPathWithName("shot1"); }, {"shot1"}, 'L'},
        {"shareRecordShot", v([](B& b) { b.shareRecordShot("/p/s.jpg"); }), {"/p/s.jpg"}, 'V'},
        {"checkVersionWithHostName", v([](B& b) { b.checkVersionWithHostName("update.host"); }), {"update.host"}, 'V'},
        {"getCurrentVersion", [](B& b) { return b.getCurrentVersion(); }, {}, 'L'},
        {"stringUTF", [](B& b) { return b.stringUTF("abc"); }, {"abc"}, 'L'},
        {"gotoAppComment", v([](B& b) { b.gotoAppComment(); }), {}, 'V'},
        {"onLoginComplete", v([](B& b) { b.onLoginComplete("s1", "u1", 1700000000123LL); }),
         {"s1", "u1", "1700000000123"}, 'V'},
        {"gotoFacebook", v([](B& b) { b.gotoFacebook("fb1"); }), {"fb1"}, 'V'},
        {"appEnterForeground", v([](B& b) { b.appEnterForeground(); }), {}, 'V'},
    };
}

}  // namespace bridgetest
