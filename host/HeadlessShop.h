#pragma once
// What the headless phone does in the shop and the history after a log-in: it
// buys a character and goods, picks a character, opens the lucky box, reloads
// the player data from the server and prints the totals before and after; then
// it opens the game history, prints its rows and the first game's score, and
// shares that game's detail.
class PindrokeApplication;

namespace host {

struct ShopOptions {
    double timeoutSeconds = 20.0;
};

// Runs after an accepted log-in; 0 when the purchase was granted and the
// server's player reply agrees with the totals shown.
int runShop(PindrokeApplication& app, const ShopOptions& options);

}  // namespace host
