#pragma once
// The headless phone in the lobby: after log-in the lobby is shown; the phone
// prints what it shows (own card, coins, power, buttons and their faces, the
// lucky box), then presses the buttons it is asked to, one after the other,
// printing what each press opens before it closes that again. A press acts on the
// named button as the menu would on a touch, if the button is shown and enabled.
#include <string>
#include <vector>

class PindrokeApplication;

namespace host {

struct LobbyOptions {
    // Button names: random, friend, start, mask, luckybox, settings, shop,
    // chooser, matchsetting, bulletin, records, report, powerhelp.
    std::vector<std::string> presses;
    bool dumpScene = false;
    double timeoutSeconds = 20.0;
};

// The names --press takes.
const std::vector<std::string>& lobbyButtonNames();

// Runs after an accepted log-in; 0 when the lobby was shown and every press was made.
int runLobby(PindrokeApplication& app, const LobbyOptions& options);

}  // namespace host
