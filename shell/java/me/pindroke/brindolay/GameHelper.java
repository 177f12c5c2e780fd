package me.pindroke.brindolay;

import tileduel.shell.Shell;

/**
 * The stand-in of the phone's game helper: the static methods that the native
 * bridge calls, and the native callbacks that the shell calls into the game's
 * library. Every static method is handed to the phone behaviour, which records
 * the call and gives the answer (see tileduel.shell.Shell).
 *
 * Each shell method stays on one line: the build drops lines by method name to
 * make shell variants that lack methods.
 */
public final class GameHelper {
    private static final String C = "me/pindroke/brindolay/GameHelper";

    static {
        Shell.loadConfiguredLibrary();
    }

    private GameHelper() {}

    // Message server
    public static boolean loginMessageServer(String a1, String a2, String a3, String a4, String a5) { return Shell.bool(C, "loginMessageServer", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z", a1, a2, a3, a4, a5); }
    public static void logoutMessageServer() { Shell.run(C, "logoutMessageServer", "()V"); }
    public static boolean isMessageServerLogin() { return Shell.bool(C, "isMessageServerLogin", "()Z"); }

    // Media and game calls
    public static void beginMedia() { Shell.run(C, "beginMedia", "()V"); }
    public static void endMedia() { Shell.run(C, "endMedia", "()V"); }
    public static void pauseVideo() { Shell.run(C, "pauseVideo", "()V"); }
    public static void resumeVideo() { Shell.run(C, "resumeVideo", "()V"); }
    public static boolean gameCall(String peerId, int callType) { return Shell.bool(C, "gameCall", "(Ljava/lang/String;I)Z", peerId, callType); }
    public static boolean gameReCall(String peerId, int callType) { return Shell.bool(C, "gameReCall", "(Ljava/lang/String;I)Z", peerId, callType); }
    public static boolean gameHangup(String peerId, int callType) { return Shell.bool(C, "gameHangup", "(Ljava/lang/String;I)Z", peerId, callType); }
    public static void gameCallAccept(String callerId, int callType) { Shell.run(C, "gameCallAccept", "(Ljava/lang/String;I)V", callerId, callType); }
    public static void gameCallReject(String callerId, int callType) { Shell.run(C, "gameCallReject", "(Ljava/lang/String;I)V", callerId, callType); }

    // Pages, analytics, social log-in
    public static void newVersion(String url) { Shell.run(C, "newVersion", "(Ljava/lang/String;)V", url); }
    public static void openUrl(String url) { Shell.run(C, "openUrl", "(Ljava/lang/String;)V", url); }
    public static void gaScreen(String screen) { Shell.run(C, "gaScreen", "(Ljava/lang/String;)V", screen); }
    public static void gaEvent(String category, String action, String label) { Shell.run(C, "gaEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", category, action, label); }
    public static void facebookLogin() { Shell.run(C, "facebookLogin", "()V"); }
    public static void qqLogin() { Shell.run(C, "qqLogin", "()V"); }
    public static void weChatLogin() { Shell.run(C, "weChatLogin", "()V"); }
    public static void socialLogout() { Shell.run(C, "socialLogout", "()V"); }
    public static void startFeedBack() { Shell.run(C, "startFeedBack", "()V"); }

    // Bulletin, advertising, recorded-opponent video
    public static void showBulletin(String url) { Shell.run(C, "showBulletin", "(Ljava/lang/String;)V", url); }
    public static void hideBulletin() { Shell.run(C, "hideBulletin", "()V"); }
    public static void showBannerAds() { Shell.run(C, "showBannerAds", "()V"); }
    public static void hideBannerAds() { Shell.run(C, "hideBannerAds", "()V"); }
    public static void showInterstitial(int placement) { Shell.run(C, "showInterstitial", "(I)V", placement); }
    public static boolean isAdReady(int adType) { return Shell.bool(C, "isAdReady", "(I)Z", adType); }
    public static void playBotVideo(String url) { Shell.run(C, "playBotVideo", "(Ljava/lang/String;)V", url); }
    public static void stopBotVideo() { Shell.run(C, "stopBotVideo", "()V"); }

    // Screenshots, versions, texts, the rest
    public static boolean getPeerFrame(int value, String name) { return Shell.bool(C, "getPeerFrame", "(ILjava/lang/String;)Z", value, name); }
    public static String getShotPathWithName(String name) { return Shell.text(C, "getShotPathWithName", "(Ljava/lang/String;)Ljava/lang/String;", name); }
    public static void shareRecordShot(String path) { Shell.run(C, "shareRecordShot", "(Ljava/lang/String;)V", path); }
    public static void checkVersionWithHostName(String host) { Shell.run(C, "checkVersionWithHostName", "(Ljava/lang/String;)V", host); }
    public static String getCurrentVersion() { return Shell.text(C, "getCurrentVersion", "()Ljava/lang/String;"); }
    public static String stringUTF(byte[] bytes) { return Shell.text(C, "stringUTF", "([B)Ljava/lang/String;", (Object) bytes); }
    public static void gotoAppComment() { Shell.run(C, "gotoAppComment", "()V"); }
    public static void onLoginComplete(String sessionId, String userId, long createTime) { Shell.run(C, "onLoginComplete", "(Ljava/lang/String;Ljava/lang/String;J)V", sessionId, userId, createTime); }
    public static void gotoFacebook(String socialId) { Shell.run(C, "gotoFacebook", "(Ljava/lang/String;)V", socialId); }
    public static void appEnterForeground() { Shell.run(C, "appEnterForeground", "()V"); }

    // Native callbacks, bound by the JVM to the exported functions of the loaded game library.
    public static native void onSystemMessage(String message);
    public static native void onMessageServerKickoff();
    public static native void onGameCallSuccess();
    public static native void onGameCallHangup();
    public static native void onLoginMessage(int result);
    public static native void onMessageServerDisconnetSucess();
    public static native void onBotVideoDidEnd();
    public static native void onSocialAuth(int result, String code, int provider);
    public static native void onCheckVersionResult(int result);
    public static native void onGameCallAccept();
    public static native void onGameCallReject();
    public static native void onGameCallIncoming(String callerId, int callType);
    public static native void onPeerVideoData(byte[] frame, int width, int height, int rotation, boolean flag);
    public static native void onSelfVideoData(byte[] frame, int width, int height, int rotation, boolean flag);
    public static native void onClearVideoData(boolean self);
    public static native void onChatVideoPlayed(boolean played);
    public static native int getLanguage();
    public static native String getSelfNickName();
    public static native boolean isInMatchScene();
    public static native String getAdsPriorityOrder(int adType);
    public static native String getUserCountryCode();
}
