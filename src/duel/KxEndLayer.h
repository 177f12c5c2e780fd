#pragma once
// The result overlay: a dimmed screen with the win, defeat or tie animation,
// then the games played, the current win streak and the coins this duel
// gained. A tap, or 5 s without one, leaves the duel.
#include <string>

#include "engine/nodes/LayerColor.h"

class KxBrindolay;

class KxEndLayer : public engine::LayerColor {
public:
    struct Look {
        const char* sound;  // null: none
        const char* file;
        const char* armature;
        const char* movement;
        float x;
    };
    // The animation row of a result (2 won, 0 lost, any other even) in a region.
    static Look lookFor(int result, int region);
    // Coins the result adds to the player (the streak after this duel).
    static int coinsFor(int result, int winStreak);

    static KxEndLayer* create(int result);
    bool init(int result);
    void setBrindolay(KxBrindolay* brindolay) { mBrindolay = brindolay; }
    void afterDelay();
    void addResult();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    int getResult() const { return mResult; }
    // The three numbers shown (games, streak, coins); -1 before they appear.
    int shownGames() const { return mShownGames; }
    int shownStreak() const { return mShownStreak; }
    int shownCoins() const { return mShownCoins; }
    const std::string& glyphPicture() const { return mGlyphs; }
    const char* getDescriptionKind() const override { return "EndLayer"; }

private:
    KxBrindolay* mBrindolay = nullptr;
    int mResult = -1;
    std::string mFile;
    std::string mGlyphs;
    bool mLeft = false;
    int mShownGames = -1;
    int mShownStreak = -1;
    int mShownCoins = -1;
};

// The rules picture, shown over the first duel of an installation until a tap.
class KxExplainLayer : public engine::Layer {
public:
    static KxExplainLayer* create();
    bool init() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    const char* getDescriptionKind() const override { return "ExplainLayer"; }
};
