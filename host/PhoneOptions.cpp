/*
 * Turns the command line into a PhoneOptions with CLI11. One function declares the options for
 * both the parser and the help text, so the two can't drift apart. Each option is bound to a field
 * of the struct: parsing writes straight into it, an option that isn't given leaves the field's
 * initial value, and the struct has to outlive the CLI::App. The mode flags are collected while
 * they are declared and made mutually exclusive once the last one is known, before anything is
 * parsed.
 */
#include "host/PhoneOptions.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <vector>

namespace phone {

namespace {

// The fields are long, but a count has to fit an int: 2147483647 is accepted and 2147483648 is
// refused.
constexpr long kMaxCount = INT_MAX;

// Declares every option of the phone. Modes exclude one another; counts are
// refused out of their range.
class OptionTable {
public:
    explicit OptionTable(CLI::App& app) : app_(app) {}
    // The exclusions wait for the destructor because a mode can only exclude options that already
    // exist. CLI11 throws when an option is told to exclude itself, hence the a != b test.
    ~OptionTable() {
        for (CLI::Option* a : modes_)
            for (CLI::Option* b : modes_)
                if (a != b) a->excludes(b);
    }

    void mode(const char* name, bool& flag, const char* group, const char* text) {
        // The app owns the option; the table keeps just the pointer for the pairing in the
        // destructor.
        modes_.push_back(app_.add_flag(name, flag, text)->group(group));
    }
    void flag(const char* name, bool& value, const char* group, const char* text) {
        app_.add_flag(name, value, text)->group(group);
    }
    // For a field that starts out true: the callback runs during parsing if the flag was given and
    // clears the field. It captures the caller's field by reference, so that field must still
    // exist when the app parses.
    void negatedFlag(const char* name, bool& value, const char* group, const char* text) {
        app_.add_flag_callback(
                name, [&value] { value = false; }, text)
            ->group(group);
    }
    CLI::Option* count(const char* name, long& value, long low, long high, const char* group, const char* text) {
        // The range check applies to what the user types, not to the initial value. A field can
        // therefore start at -1 to mean "not given" while a typed -1 is refused, as with --seed
        // and its range from 0.
        CLI::Option* o = app_.add_option(name, value, text)->type_name("N")->check(CLI::Range(low, high))->group(group);
        // A default outside the range (the seed's "none") is not shown.
        if (value >= low && value <= high) o->capture_default_str();
        return o;
    }
    // Takes any string and shows no default. The fields bound through it start empty, and empty
    // stands for "not given".
    void text(const char* name, std::string& value, const char* type, const char* group, const char* text) {
        app_.add_option(name, value, text)->type_name(type)->group(group);
    }

private:
    CLI::App& app_;
    // The modes declared so far; filled by mode() and read once, in the destructor.
    std::vector<CLI::Option*> modes_;
};

// Binds the options to o by reference, so o must live as long as app is used. Options that share a
// group title are listed together in the help.
void declareOptions(CLI::App& app, PhoneOptions& o) {
    // Replaces CLI11's built-in "-h,--help", so the short -h is not accepted.
    app.set_help_flag("--help", "print this help and exit");
    // Lives until the end of this function, where its destructor ties the modes together; all
    // t.mode calls must therefore stay in here.
    OptionTable t(app);
    const char* frames = "Frames (the default mode)";
    t.count("--frames", o.frames, 0, kMaxCount, frames, "frames of 1/60 s to run");
    t.flag("--realtime", o.realtime, frames, "pace the frames to the wall clock instead of running them at once");
    t.text("--language", o.language, "CODE", frames,
           "device language: zh, en, ar, ja, ... (default $TD_LANGUAGE, else en)");
    t.count("--pause-at", o.pauseAt, 0, kMaxCount, frames,
            "send the app to the background after this frame (0: never)");
    t.count("--pause-frames", o.pauseFrames, 0, kMaxCount, frames, "frames the app stays in the background");
    t.negatedFlag("--no-shell", o.withShell, frames, "run without the JVM and the stand-in shell");
    t.flag("--dump-scene", o.dumpScene, frames, "print the running scene's graph as text at the end");

    const char* login = "Log-in, peer and match";
    t.mode("--login", o.login, login,
           "version check and log-in against the stand-in servers ($TD_SERVER_SETTINGS): a social log-in on a "
           "first start, the stored user in DIR on the next");
    t.mode("--peer", o.peer, login,
           "game messages and the ready handshake with another phone through the network library "
           "($KXNET_LISTEN on one phone, $KXNET_CONNECT on the other)");
    t.mode("--match", o.match, login,
           "the log-in, then a search (a friend code with --word), the match notice and the video call with the "
           "matched phone; the greater user id hangs up");
    t.text("--data-dir", o.dataDir, "DIR", login, "the writable folder, kept between runs");
    t.text("--auth-code", o.authCode, "CODE", login, "the social log-in's authorization code");
    // Declared without count() because the valid values are a set and not a range: 12 lies between
    // 11 and 13 but is refused.
    app.add_option("--provider", o.provider, "the social log-in provider")
        ->type_name("10|11|13")
        ->check(CLI::IsMember({10L, 11L, 13L}))
        ->capture_default_str()
        ->group(login);
    t.count("--messages", o.messages, 0, kMaxCount, login, "game messages the peer mode sends");
    t.text("--word", o.word, "CODE", login, "the match search's friend code (default: a random match)");

    const char* lobby = "Lobby match";
    t.mode("--lobby-match", o.lobbyMatch, lobby,
           "the log-in, then the lobby: the random button (or the friend-code dialog with --word), the opponent's "
           "card, the start button and the duel's start; a failed search starts a practice duel");
    // The field starts at -1, outside 0 to 7, so the help shows no default and -1 can't be typed;
    // it still tells "not chosen" apart from character 0.
    t.count("--character", o.character, 0, 7, lobby,
            "the own character index (lobby: chosen before it shows; duel: default 7)");

    const char* duel = "Duel";
    t.mode("--duel", o.duel, duel,
           "the whole duel scene played by the simulated player in game time, a practice duel against the "
           "simulated opponent unless --live, from the countdown to the result overlay and the new lobby");
    t.count("--seconds", o.seconds, 0, kMaxCount, duel, "the duel's game time at most");
    // Goes up to LONG_MAX, unlike the counts. Negative seeds are refused, which keeps -1 free to
    // mean that no seed was given.
    t.count("--seed", o.seed, 0, LONG_MAX, duel, "the duel's random seed (default $TD_RANDOM_SEED)");
    t.flag("--skills", o.skills, duel, "press the skill button whenever it is ready");
    t.count("--opponent", o.opponent, 0, 7, duel, "the opponent's character index");
    t.flag("--live", o.live, duel,
           "a live duel with the phone joined through the network library ($KXNET_LISTEN on one phone, "
           "$KXNET_CONNECT on the other), paced to the wall clock");
    t.flag("--idle", o.idle, duel, "the player makes no move");
    t.count("--leave-at", o.leaveAt, 0, kMaxCount, duel, "a live duel: the phone leaves at this second (0: never)");
    t.count("--speed", o.speed, 1, 16, duel, "frames paced to the wall clock run this many times faster");

    // The delimiter splits one argument into entries and keeps their order: "shop,luckybox" gives
    // two presses, shop first. The names are not compared with the list at this point.
    app.add_option("--press", o.presses,
                   "after --login, press these lobby buttons one after the other (comma-separated: random, friend, "
                   "start, mask, luckybox, settings, shop, chooser, matchsetting, bulletin, records, report, "
                   "powerhelp) and print what each opens")
        ->type_name("NAMES")
        ->delimiter(',')
        ->group("Lobby");

    const char* shell = "Stand-in shell";
    // Covers the whole int range, negative numbers included, so that answers beyond 0, 1 and 2 can
    // be tried as well.
    t.count("--version-result", o.versionResult, INT_MIN, INT_MAX, shell,
            "the version check's answer: 0 up to date, 1 update offered, 2 update required, other values as the "
            "phone would pass them");
    // Bound directly because count() takes whole numbers and this is a double: 0.5 is valid. The
    // range reaches down to -1 so that "never" can be typed.
    app.add_option("--recorded-video-seconds", o.recordedVideoSeconds,
                   "how long a recorded opponent's video plays before it reports its end (negative: never)")
        ->type_name("S")
        ->check(CLI::Range(-1.0, 3600.0))
        ->capture_default_str()
        ->group(shell);

    const char* pictures = "Pictures";
    // No default is shown because it depends on other options. The field stays empty when the
    // option is missing, and chooseRenderer then picks gles2 only if pictures are wanted.
    app.add_option("--renderer", o.renderer,
                   "the drawing back end (default: gles2 with --screens or --capture, else null)")
        ->type_name("null|gles2")
        ->check(CLI::IsMember({"null", "gles2"}))
        ->group(pictures);
    t.text("--screens", o.screensDir, "DIR", pictures,
           "write a PNG of the screen after each scene change and each dialog that opens, and at the end");
    t.text("--capture", o.captureFile, "FILE", pictures,
           "capture the screen at the end into FILE (.png or .jpg) through the engine's screen capture");

    const char* shop = "Shop and history";
    t.mode("--shop", o.shop, shop,
           "the log-in (with the log-in options), then a character and goods bought in the shop, the chooser, the "
           "lucky box and the player data reloaded, printing the totals; then the history's rows, a game's score "
           "and its shared picture");

    const char* play = "Play";
    t.mode("--play", o.play, play,
           "whole matches as a player plays them: the log-in through the screens, the lobby, a random search (a "
           "friend code with --word; a search that finds nobody leads to a practice duel), the video call, the opponent's card, start, the duel played by the simulated "
           "player (seeded by --seed), the result, the new lobby and the history's newest game");
    // Zero is a valid choice here, not a mark for "not given"; the default is 1.
    t.count("--matches", o.playMatches, 0, 1000, play, "matches in a row (0: the lobby and the history only)");
    t.count("--play-speed", o.playSpeed, 1, 16, play,
            "the duels' frames run this many times faster than the wall clock");

    const char* screens = "Screens (plain start and log-in)";
    app.add_option("--press-box", o.pressBox, "the button the phone presses in each message box, 0.5 s after it opens")
        ->type_name("none|confirm|cancel")
        ->check(CLI::IsMember({"none", "confirm", "cancel"}))
        ->capture_default_str()
        ->group(screens);
}

// Written by hand, not derived from the table: a mode added with t.mode has to be added here too.
constexpr const char* kUsageLine =
    "usage: headless_phone [--login | --peer | --match | --lobby-match | --duel | --shop | --play] [OPTIONS] (--help "
    "lists them)";

}  // namespace

// Returns false only for arguments CLI11 refuses, such as --login together with --duel. Fields of
// out may already have been written by then, so a caller should not use them after a failure.
bool parseOptions(int argc, const char* const* argv, PhoneOptions& out, std::string& error) {
    CLI::App app("The headless phone: runs the system as a phone would, without a screen.", "headless_phone");
    declareOptions(app, out);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must come first; otherwise --help
        // would be reported as an error.
        out.help = true;
    } catch (const CLI::ParseError& e) {
        error = std::string(e.what()) + "\n" + kUsageLine;
        return false;
    }
    return true;
}

std::string usage() {
    // A throwaway struct for the options to bind to. Nothing is parsed, so the defaults in the
    // help are the struct's own initial values.
    PhoneOptions defaults;
    CLI::App app("The headless phone: runs the system as a phone would, without a screen.", "headless_phone");
    declareOptions(app, defaults);
    return app.help();
}

}  // namespace phone
