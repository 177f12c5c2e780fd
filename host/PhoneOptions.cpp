#include "host/PhoneOptions.h"

#include <cstdlib>
#include <cstring>

namespace phone {

namespace {

bool parseCount(const char* text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || end == text || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

const char* usage() {
    return "usage: headless_phone [--frames N] [--realtime] [--language CODE] [--pause-at FRAME] [--pause-frames N]\n"
           "                      [--no-shell] [--dump-scene]\n"
           "  --frames N        frames of 1/60 s to run (default 60)\n"
           "  --realtime        pace the frames to the wall clock instead of running them at once\n"
           "  --language CODE   device language: zh, en, ar, ja, ... (default $TD_LANGUAGE, else en)\n"
           "  --pause-at FRAME  send the app to the background after this frame (default 30, 0: never)\n"
           "  --pause-frames N  frames the app stays in the background (default 10)\n"
           "  --no-shell        run without the JVM and the stand-in shell\n"
           "  --dump-scene      print the running scene's graph as text at the end\n"
           "       headless_phone --login [--data-dir DIR] [--auth-code CODE] [--provider 10|11|13]\n"
           "  --login           version check and log-in against the stand-in servers ($TD_SERVER_SETTINGS):\n"
           "                    a social log-in on a first start, the stored user in DIR on the next\n"
           "       headless_phone --peer [--data-dir DIR] [--messages N]\n"
           "  --peer            game messages and the ready handshake with another phone through the\n"
           "                    network library ($KXNET_LISTEN on one phone, $KXNET_CONNECT on the other)\n"
           "       headless_phone --match [--word CODE] [--login options]\n"
           "  --match           the log-in, then a search (a friend code with --word), the match notice and\n"
           "                    the video call with the matched phone; the greater user id hangs up\n"
           "       headless_phone --duel [--seconds S] [--seed N] [--skills] [--realtime] [--dump-scene]\n"
           "  --duel            the duel board played by the simulated player in game time, up to 250 hearts\n"
           "                    or S seconds (default 60); seed N (default $TD_RANDOM_SEED); --skills fires\n"
           "                    the three character skills at 10, 20 and 30 s\n";
}

bool parseOptions(int argc, char** argv, PhoneOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        long* count = nullptr;
        if (std::strcmp(a, "--frames") == 0) count = &out.frames;
        if (std::strcmp(a, "--pause-at") == 0) count = &out.pauseAt;
        if (std::strcmp(a, "--pause-frames") == 0) count = &out.pauseFrames;
        if (std::strcmp(a, "--provider") == 0) count = &out.provider;
        if (std::strcmp(a, "--messages") == 0) count = &out.messages;
        if (std::strcmp(a, "--seconds") == 0) count = &out.seconds;
        if (std::strcmp(a, "--seed") == 0) count = &out.seed;
        if (count) {
            if (!hasValue || !parseCount(argv[++i], *count)) {
                error = std::string(a) + " wants a count";
                return false;
            }
        } else if (std::strcmp(a, "--language") == 0 && hasValue) {
            out.language = argv[++i];
        } else if (std::strcmp(a, "--dump-scene") == 0) {
            out.dumpScene = true;
        } else if (std::strcmp(a, "--data-dir") == 0 && hasValue) {
            out.dataDir = argv[++i];
        } else if (std::strcmp(a, "--auth-code") == 0 && hasValue) {
            out.authCode = argv[++i];
        } else if (std::strcmp(a, "--login") == 0) {
            out.login = true;
        } else if (std::strcmp(a, "--match") == 0) {
            out.match = true;
        } else if (std::strcmp(a, "--word") == 0 && hasValue) {
            out.word = argv[++i];
        } else if (std::strcmp(a, "--peer") == 0) {
            out.peer = true;
        } else if (std::strcmp(a, "--duel") == 0) {
            out.duel = true;
        } else if (std::strcmp(a, "--skills") == 0) {
            out.skills = true;
        } else if (std::strcmp(a, "--no-shell") == 0) {
            out.withShell = false;
        } else if (std::strcmp(a, "--realtime") == 0) {
            out.realtime = true;
        } else if (std::strcmp(a, "--help") == 0) {
            out.help = true;
        } else {
            error = std::string("unknown argument \"") + a + "\" (try --help)";
            return false;
        }
    }
    return true;
}

}  // namespace phone
