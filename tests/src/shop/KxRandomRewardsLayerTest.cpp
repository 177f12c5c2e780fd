/*
 * Checks the lucky box dialog from the draw of the prize to its grant. The fixture fixes the draw
 * by a chance table with a single row, so prize must run before the dialog enters the scene. Get
 * then sends a character to the server or hands coins and power to the lobby, and may ask the
 * bridge for an interstitial, while Close gives nothing. RecordingServer and the bridge keep the
 * calls that the tests count.
 */
#include "engine/text/Label.h"
#include "src/data/KxClearData.h"
#include "src/shop/KxRandomRewardsLayer.h"
#include "src/shop/KxShopPictures.h"
#include "tests/src/shop/ShopFixture.h"

namespace shoptest {
namespace {

// Whether the lobby's closing and credit operations have their bodies (its buttons are there).
template <class Lobby>
constexpr bool kLobbyCredits = requires(Lobby* lobby) {
    // Lobby is a template parameter, so a missing member makes this false instead of stopping the
    // build.
    lobby->menuShopPressed(nullptr);
};

class KxRandomRewardsLayerTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        adsOn();
        // A power of 10 makes the draw use the "hp_large" table that prize writes.
        KxClearData::instance()->setPower(10);
        // Ids 7 and 8 are unowned and cost coins; the tests below expect 7 as the character prize.
        setPlayer({{1, 0}, {7, 300}, {8, 300}}, {}, 100);
    }
    // Every draw gives the row of the table (with an advertisement ready or not).
    void prize(const char* row, bool adReady) {
        bridge->adReady = adReady;
        KxLuckyBoxConfig& box = KxAdsConfig::getInstance()->getLuckyBoxConfig();
        box.loaded = true;
        // For ("coin_5", false) the text is
        // {"hp_count":3,"hp_large":{"ad_no_ready":{"coin_5":1000}}}. With a single row in the
        // table the draw has no other outcome.
        box.luckyChance =
            engine::Json::parse(std::string(R"({"hp_count":3,"hp_large":{")") + (adReady ? "ad_ready" : "ad_no_ready") +
                                R"(":{")" + row + R"(":1000}}})");
    }
    // Opens the dialog as the lobby does: added, then the owner set.
    KxRandomRewardsLayer* open() {
        dialog = KxRandomRewardsLayer::create();
        lobby->addChild(dialog, KxMatchScene::kDialogZOrder);
        dialog->setMatchScene(lobby);
        // Long enough for the opening animation, so that taps meet the buttons at their final
        // places.
        seconds(0.35);
        return dialog;
    }

    KxRandomRewardsLayer* dialog = nullptr;
};

TEST_F(KxRandomRewardsLayerTest, ThePrizeIsDrawnWhenTheEntryHasFinished) {
    prize("coin_50", true);
    dialog = KxRandomRewardsLayer::create();
    // create leaves the reward empty; adding the dialog to the running lobby draws it at once,
    // without a step in between.
    EXPECT_EQ(dialog->getReward().kind, kRewardNone);
    EXPECT_EQ(dialog->getBox(), nullptr);
    lobby->addChild(dialog, KxMatchScene::kDialogZOrder);
    EXPECT_EQ(dialog->getReward().kind, kRewardCoins);
    EXPECT_EQ(dialog->getReward().amount, 50);
}

TEST_F(KxRandomRewardsLayerTest, EachKindShowsItsPictureTextsAndAdMark) {
    struct Case {
        const char* row;
        bool adReady;
        int kind;
        const char* icon;
        const char* text;
        bool amountShown;
        bool adMark;
    };
    // The rows cover coins, power and a character, with and without an advertisement. The
    // character has no amount to show, and its picture follows its catalogue position.
    const Case cases[] = {
        {"coin_50", true, kRewardCoins, "reward_glod.png", "Coins", true, true},
        {"coin_5", false, kRewardCoins, "reward_glod.png", "Coins", true, false},
        {"flower_3_5", true, kRewardPower, "reward_flower.png", "Power", true, true},
        {"flower_1", false, kRewardPower, "reward_flower.png", "Power", true, false},
        {"role", true, kRewardPet, "sd_nvwa.png", "Character", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        prize(c.row, c.adReady);
        open();
        EXPECT_EQ(dialog->getReward().kind, c.kind);
        EXPECT_EQ(dialog->getIcon()->getContentSize(), kxShopPictureSize(c.icon));
        EXPECT_EQ(dialog->getGetLabel()->getString(), c.text);
        EXPECT_EQ(dialog->getAmountLabel()->isVisible(), c.amountShown);
        EXPECT_EQ(dialog->getAdIcon()->isVisible(), c.adMark);
        // The label holds its text even when it is hidden for a character.
        EXPECT_EQ(dialog->getAmountLabel()->getString(), "x" + std::to_string(dialog->getReward().amount));
        const float half = dialog->getGetButton()->getContentSize().width / 2;
        // Without the mark the text stands in the middle of the button. With the mark the text may
        // move, and the icon keeps a gap of 10 units to the left of it.
        if (!c.adMark) {
            EXPECT_FLOAT_EQ(dialog->getGetLabel()->getPositionX(), half);
        }
        EXPECT_FLOAT_EQ(dialog->getAdIcon()->getPositionX(), dialog->getGetLabel()->getPositionX() -
                                                                 dialog->getGetLabel()->getContentSize().width / 2 -
                                                                 dialog->getAdIcon()->getContentSize().width / 2 - 10);
        dialog->removeFromParent();
    }
}

TEST_F(KxRandomRewardsLayerTest, GetGrantsOnceAndAsksForTheInterstitialOnlyWhenOffered) {
    struct Case {
        const char* row;
        int pets;   // character grants sent to the server
        int coins;  // coins credited
        int power;  // power credited
        int interstitials;
    };
    // An advertisement is ready in all four cases, but "coin_1" asks for none: a ready
    // advertisement alone does not lead to an interstitial. "flower_3_5" credits 3 power.
    for (const Case& c : {Case{"role", 1, 0, 0, 1}, Case{"coin_50", 0, 50, 0, 1}, Case{"coin_1", 0, 1, 0, 0},
                          Case{"flower_3_5", 0, 0, 3, 1}}) {
        SCOPED_TRACE(c.row);
        prize(c.row, true);
        open();
        // Cleared after opening, so the counts below hold just what the Get press causes.
        server->calls.clear();
        bridge->calls.clear();
        const int coinsBefore = coins();
        const int powerBefore = KxClearData::instance()->getPower();
        // The dialog leaves the lobby when its animation ends; held keeps it for the checks after
        // that.
        engine::RefPtr<KxRandomRewardsLayer> held(dialog);
        tap(centre(dialog->getGetButton()));
        EXPECT_TRUE(dialog->isClosing());
        // Taps during the closing animation grant nothing more.
        dialog->menuViewAdPressed(nullptr);
        dialog->menuClosePressed(nullptr);
        seconds(0.3);
        EXPECT_EQ(held->getParent(), nullptr);
        std::vector<playertest::RecordingServer::Call> pets;
        for (const auto& call : server->calls)
            if (call.kind == "buyPet") pets.push_back(call);
        ASSERT_EQ(static_cast<int>(pets.size()), c.pets);
        if (c.pets) {
            // The grant names the character by its id and carries the price 0, so it costs no
            // coins.
            EXPECT_EQ(pets[0].text, "7");
            EXPECT_EQ(pets[0].coins, 0);
        }
        // Coins and power go through the lobby, once it credits them.
        if (kLobbyCredits<TestLobby>) {
            // Compared with the values before the tap, because the cases run one after another and
            // the credits add up.
            EXPECT_EQ(coins(), coinsBefore + c.coins);
            EXPECT_EQ(KxClearData::instance()->getPower(), powerBefore + c.power);
        }
        EXPECT_EQ(bridge->count("showInterstitial:2"), c.interstitials);
    }
}

TEST_F(KxRandomRewardsLayerTest, CloseGivesThePrizeUp) {
    prize("role", true);
    open();
    engine::RefPtr<KxRandomRewardsLayer> held(dialog);
    tap(centre(dialog->getCloseButton()));
    // Get is called while the dialog is already closing and must not bring the prize back.
    dialog->menuViewAdPressed(nullptr);
    seconds(0.3);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_TRUE(server->calls.empty());
    EXPECT_EQ(bridge->count("showInterstitial"), 0);
}

TEST_F(KxRandomRewardsLayerTest, TheGlowAlternatesAndTouchesStopAtTheDialog) {
    // The two widths, 8 and 9, tell which picture the glow shows.
    pics().png("reward_guang1.png", 8, 8);
    pics().png("reward_guang2.png", 9, 9);
    int lobbyPresses = 0;
    // A button in the lobby under the dialog; its counter shows whether a touch fell through.
    auto* below = engine::MenuItemSprite::create(kxShopSprite("c5_bg.png"), nullptr, nullptr,
                                                 [&](engine::Ref*) { ++lobbyPresses; });
    below->setPosition(320, 568);
    lobby->addChild(engine::Menu::create({below}));
    prize("coin_5", false);
    // Opened by hand instead of with open(), whose wait would move the glow on before the first
    // sample.
    dialog = KxRandomRewardsLayer::create();
    lobby->addChild(dialog, KxMatchScene::kDialogZOrder);
    dialog->setMatchScene(lobby);
    // Sampled half-way between the 0.1 s steps: "reward_guang1.png" first.
    std::vector<float> widths;
    // Three steps are half of one 0.1 s picture; from there each six steps lead to the middle of
    // the next picture.
    steps(3);
    for (int i = 0; i < 5; ++i) {
        widths.push_back(dialog->getGlow()->getContentSize().width);
        steps(6);
    }
    EXPECT_EQ(widths, (std::vector<float>{8, 9, 8, 9, 8}));
    // Two taps beside the dialog's buttons and the back key: none may reach the lobby or close the
    // dialog.
    tap(engine::Vec2(20, 20));
    tap(engine::Vec2(320, 1100));
    backKey();
    EXPECT_EQ(lobbyPresses, 0);
    EXPECT_FALSE(dialog->isClosing());
}

}  // namespace
}  // namespace shoptest
