// The lobby's screen as it is built: nodes, positions, drawing order and the
// states that depend on a connected opponent.
#include <cmath>
#include <sstream>

#include "engine/text/Label.h"
#include "tests/src/lobby/scene/LobbyFixture.h"

namespace lobbytest {
namespace {

using KxMatchSceneLayoutTest = LobbyTest;

// The dump line of the node named after a missing picture, at a position.
std::string lineWith(const std::string& dump, const std::string& name, const std::string& pos) {
    // Both name and position must match, because a picture can be used twice:
    // sp_fanzhuan_diban.png sits at (165,973) and at (475,973). The name is compared with its
    // quotes, so a name that merely ends or begins the same way does not count. The first matching
    // line wins.
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("name=\"" + name + "\"") != std::string::npos && line.find(" pos=" + pos) != std::string::npos) {
            return line;
        }
    }
    // An empty string means no such node, and callers test for that before looking at the line.
    return {};
}

// The whole screen is checked through one text dump, so nodes that the lobby keeps no member for
// can be checked too. With the pictures missing, a node is recognised by the picture name it was
// given.
TEST_F(KxMatchSceneLayoutTest, PicturesSitWhereTheScreenPutsThem) {
    enterLobby();
    const std::string text = dump();
    struct Expected {
        const char* name;
        const char* pos;
        const char* z;
        bool visible;
    };
    // Rows marked not visible are nodes that exist from the start and are shown later, such as the
    // two trees that appear shortly after entry and the ready picture.
    const Expected kNodes[] = {
        {"bg_lantian.png", "(320,568)", "z=1", true},
        {"bg_cao2.png", "(0,0)", "z=2", true},
        {"bg_cao1.png", "(0,0)", "z=3", true},
        {"sp_fanzhuan_diban.png", "(165,973)", "z=0", true},
        {"sp_fanzhuan_diban.png", "(475,973)", "z=0", true},
        {"c3_ready_en.png", "(480,620)", "z=5", false},
        {"sp_disconnectTip_en.png", "(480,763)", "z=0", false},
        {"sp_tilizhi.png", "(100,510)", "z=5", true},
        {"sp_wf.png", "(160,1070)", "z=5", true},
        {"sp_df.png", "(480,1070)", "z=5", true},
        {"sp_sc_en.png", "(44,42)", "z=0", true},
        {"mDistance.png", "(360,576)", "z=4", false},
        {"reawrdTimeLabelBg.png", "(260,485)", "z=4", false},
        {"skarn_flat", "(568,240)", "z=1", true},
        {"SKARN_shu3", "(230,308)", "z=1", true},
        {"skarn_shu2", "(151,332)", "z=1", false},
        {"SKARN_shu1", "(95,331)", "z=1", false},
        {"ready_ani01.png", "(140,45)", "z=0", false},
    };
    for (const Expected& e : kNodes) {
        const std::string line = lineWith(text, e.name, e.pos);
        // This has to stop the test: the checks below would only report on an empty line. The full
        // dump is printed so that a moved node can be found.
        ASSERT_FALSE(line.empty()) << e.name << " at " << e.pos << "\n" << text;
        EXPECT_NE(line.find(e.z), std::string::npos) << line;
        EXPECT_NE(line.find(e.visible ? "visible=1" : "visible=0"), std::string::npos) << line;
    }
    // Position (0,0) fills the screen from its corner only with the anchor at the picture's own
    // lower-left corner; a centred anchor would push most of it outside.
    EXPECT_NE(lineWith(text, "bg_cao1.png", "(0,0)").find("anchor=(0,0)"), std::string::npos);
}

TEST_F(KxMatchSceneLayoutTest, ButtonsSitWhereTheScreenPutsThem) {
    enterLobby();
    const struct {
        engine::MenuItem* item;
        float x, y;
    } kButtons[] = {
        {lobby->mRandomToggle, 320, 405},   {lobby->mFriendToggle, 320, 305}, {lobby->mStartButton, 320, 180},
        {lobby->mLuckyBoxButton, 260, 510}, {lobby->mConfigButton, 70, 60},   {lobby->mMatchSettingButton, 580, 510},
        {lobby->mShareButton, 210, 60},     {lobby->mReportButton, 565, 515},
    };
    for (const auto& b : kButtons) {
        ASSERT_NE(b.item, nullptr);
        EXPECT_EQ(b.item->getPosition(), engine::Vec2(b.x, b.y));
        // Without pictures a button keeps a size that takes touches.
        EXPECT_GT(b.item->getContentSize().width, 0);
        EXPECT_GT(b.item->getContentSize().height, 0);
    }
    // The buttons get their drawing order from the menu that holds them, so the parent is asked.
    // The fly layer at 7 is drawn above the toggles' menu at 4 and the settings button's menu at
    // 6.
    EXPECT_EQ(lobby->mRandomToggle->getParent()->getLocalZOrder(), 4);
    EXPECT_EQ(lobby->mConfigButton->getParent()->getLocalZOrder(), 6);
    EXPECT_EQ(lobby->mFlyLayer->getLocalZOrder(), 7);
    // A press must not switch the toggles' picture by itself. The picture follows the match state:
    // index 0 without an opponent and 1 with one.
    EXPECT_FALSE(lobby->mRandomToggle->isAutoChange());
    EXPECT_FALSE(lobby->mFriendToggle->isAutoChange());
    EXPECT_EQ(lobby->mRandomToggle->getSubItems().size(), 3u);
    // The badge sits 10 left of and 10 below the shop button's upper-right corner.
    engine::Node* shop = lobby->mShopNewBadge->getParent();
    EXPECT_EQ(shop->getPosition(), engine::Vec2(570, 60));
    // The offset is worked out from the button's actual size, so it holds whatever picture is
    // loaded: a button 80 wide and 60 high would put the badge at (70, 50).
    EXPECT_EQ(lobby->mShopNewBadge->getPosition(),
              engine::Vec2(shop->getContentSize().width - 10, shop->getContentSize().height - 10));
    // The time text is a child of its background, so the two move and hide together. The cast only
    // gives both sides of the comparison the same pointer type.
    EXPECT_EQ(lobby->mLuckyBoxTimeLabel->getParent(), static_cast<engine::Node*>(lobby->mLuckyBoxTimeBg));
}

// This is the counterpart of the next test: the same entry without setPeer, where status 0 leaves
// the start button disabled and everything about the opponent hidden or blank.
TEST_F(KxMatchSceneLayoutTest, WithoutAnOpponentTheOpponentSideIsEmpty) {
    enterLobby();
    EXPECT_EQ(lobby->getMatchStatus(), 0);
    EXPECT_EQ(lobby->mRandomToggle->getSelectedIndex(), 0u);
    EXPECT_EQ(lobby->mFriendToggle->getSelectedIndex(), 0u);
    EXPECT_FALSE(lobby->mStartButton->isEnabled());
    EXPECT_FALSE(lobby->mReadyHighlight->isVisible());
    EXPECT_FALSE(lobby->mReportButton->isVisible());
    EXPECT_FALSE(lobby->mPeerVideoLayer->isVisible());
    EXPECT_FALSE(lobby->mSelfMaskLayer->isVisible());
    EXPECT_FALSE(lobby->mPeerMaskLayer->isVisible());
    // The element type is spelled out because the pointers have different types, from which a
    // plain braced list could not deduce a common one.
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{lobby->mPeerNameLabel, lobby->mPeerSexIcon, lobby->mPeerPlaceLabel,
                                              lobby->mDistanceLabel, lobby->mDistanceIcon}) {
        EXPECT_FALSE(node->isVisible());
    }
    // The opponent's numbers are blanked, not shown as 0, which would read as a real score.
    for (KxDigitLabel* label : {lobby->mPeerWinLabel, lobby->mPeerGoldLabel, lobby->mPeerLevelLabel}) {
        EXPECT_EQ(label->getString(), "");
    }
    // Leaving and the match setting are both available while nobody is matched; the next test
    // expects the reverse of each.
    EXPECT_TRUE(lobby->canQuit());
    EXPECT_TRUE(lobby->mMatchSettingButton->isVisible());
    EXPECT_FALSE(lobby->mLuckyBoxButton->isEnabled());
    EXPECT_EQ(lobby->mLuckyBoxButton->getOpacity(), 100);
    EXPECT_TRUE(sentMessages().empty());
}

// The opponent's numbers, card and mask must all be in the shared data before enterLobby, since
// the lobby picks them up while it is built. No update method is called afterwards.
TEST_F(KxMatchSceneLayoutTest, WithAnOpponentStillMatchedTheLobbyStartsConnected) {
    setPeer();
    KxUserData::getInstance()->peerInfo.win = 12;
    KxUserData::getInstance()->peerInfo.gold = 340;
    KxUserData::getInstance()->peerInfo.level = 5;
    // A reference is needed here: the lobby reads the shared card, so changes to a copy would not
    // reach it.
    KxUserAddress& card = KxUserAddressData::getInstance()->getPeerAddress();
    card.userName = "Bo";
    card.sex = 1;
    KxClearData::instance()->setPeerMask(2);
    enterLobby();

    EXPECT_EQ(lobby->getMatchStatus(), 2);
    EXPECT_EQ(lobby->mRandomToggle->getSelectedIndex(), 1u);
    EXPECT_EQ(lobby->mFriendToggle->getSelectedIndex(), 1u);
    EXPECT_TRUE(lobby->mStartButton->isEnabled());
    EXPECT_TRUE(lobby->mReadyHighlight->isVisible());
    EXPECT_TRUE(lobby->mReportButton->isVisible());
    EXPECT_TRUE(lobby->mPeerVideoLayer->isVisible());
    EXPECT_EQ(lobby->mPeerWinLabel->getString(), "12");
    EXPECT_EQ(lobby->mPeerGoldLabel->getString(), "340");
    EXPECT_EQ(lobby->mPeerLevelLabel->getString(), "5");
    EXPECT_TRUE(lobby->mPeerNameLabel->isVisible());
    EXPECT_EQ(lobby->mPeerNameLabel->getString(), "Bo");
    EXPECT_EQ(lobby->mPeerSexIcon->getName(), "mFemale.png");
    EXPECT_TRUE(lobby->mPeerMaskLayer->isVisible());
    EXPECT_TRUE(lobby->isScheduled("peerMaskAnimate"));
    // The picture number is one less than the mask number, so mask 2 shows sp_mogu01.png.
    EXPECT_EQ(lobby->mPeerMaskLayer->getChildByTag(KxMatchScene::kMaskOverlayTag)->getName(), "sp_mogu01.png");

    // Entry with an opponent: the entered-the-lobby message, no match setting, no leaving.
    EXPECT_FALSE(lobby->canQuit());
    EXPECT_FALSE(lobby->mMatchSettingButton->isVisible());
    const auto sent = sentMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["cleartype"].asInt(), 4);
}

TEST_F(KxMatchSceneLayoutTest, FemalePlayerHasUnlimitedPowerAndNoNumber) {
    self.sex = 1;
    // The player's details are set both in the module and in the stored user before entry, so the
    // two agree while the lobby is built.
    module->testSetSelf(self);
    KxUser stored = self;
    KxClearData::instance()->setUserSelf(stored);
    KxClearData::instance()->setDayPower(5);
    enterLobby();
    // The label is not created at all, so whatever updates the power has to cope with a null
    // label. The daily bonus at entry and addPower below both go through with it missing.
    EXPECT_EQ(lobby->mPowerLabel, nullptr);
    EXPECT_FALSE(lineWith(dump(), "infFlower.png", "(100,510)").empty());
    // Power still changes underneath; nothing shows it.
    const int before = KxClearData::instance()->getPower();
    lobby->addPower(3);
    EXPECT_EQ(KxClearData::instance()->getPower(), before + 3);
}

TEST_F(KxMatchSceneLayoutTest, NameLineFitsItsBoxAndTheSexIconFollows) {
    const struct {
        const char* name;
        int sex;
        bool boxed;
        const char* icon;
    } kCases[] = {
        {"Ann", 0, false, "mMale.png"},
        {"Bartholomew Montgomery", 1, true, "mFemale.png"},
    };
    for (const auto& c : kCases) {
        self.nickName = c.name;
        self.sex = c.sex;
        module->testSetSelf(self);
        enterLobby();
        engine::Label* name = lobby->mSelfNameLabel;
        // A short name keeps the label's natural size, which reads as zero dimensions. A name too
        // wide for the line is put into a fixed box of 90 by 30.
        EXPECT_EQ(name->getDimensions(), c.boxed ? engine::Size(90, 30) : engine::Size()) << c.name;
        EXPECT_LE(name->getContentSize().width, 90) << c.name;
        EXPECT_EQ(lobby->mSelfSexIcon->getName(), c.icon);
        // The name starts at x 100 and the icon follows 20 after its end: a name 40 wide puts the
        // icon at 160, and one filling the box of 90 puts it at 210.
        EXPECT_EQ(lobby->mSelfSexIcon->getPosition(), engine::Vec2(100 + name->getContentSize().width + 20, 973));
        // The red part alone is enough to tell the two name colours apart: 252 for sex 1 and 54
        // for sex 0.
        EXPECT_EQ(name->getTextColor().r, c.sex == 1 ? 252 : 54);
    }
}

// Latitude (degrees) of a point the given kilometres north of (0, 0).
double latitudeFor(double km) { return km / 6378.137 * 180.0 / 3.1415926; }

TEST_F(KxMatchSceneLayoutTest, PlaceAndDistanceTexts) {
    // The unit changes at 10 km: 9.99 km is still written in metres as 9990.0 m, while the next
    // row is written in kilometres. Its distance lies slightly above 10, so rounding in the
    // conversion to degrees cannot drop it below the limit.
    const struct {
        const char* city;
        const char* country;
        double km;             // negative: the opponent has no place
        const char* place;     // null: the place line stays hidden
        const char* distance;  // null: the distance line stays hidden
    } kCases[] = {
        {"Lyon", "FR", 9.99, "Lyon  FR", "9990.0 m"},
        {"Lyon", "FR", 10.00002, "Lyon  FR", "10.0 km"},
        {"", "FR", 3.0, nullptr, "3000.0 m"},
        {"Oslo", "NO", -1, "Oslo  NO", nullptr},
    };
    for (const auto& c : kCases) {
        setPeer();
        KxUserAddress& own = KxUserAddressData::getInstance()->getSelfAddress();
        // Both players share the same longitude, so the distance depends on the difference in
        // latitude alone, which latitudeFor turns from kilometres into degrees.
        own.latitude = 0.0001;
        own.longitude = 10.0;
        KxUserAddress& card = KxUserAddressData::getInstance()->getPeerAddress();
        // The card is replaced by a fresh one so that no coordinates from the previous row remain.
        // The row with negative km relies on this to have an opponent without a place.
        card = KxUserAddress();
        card.userName = "Bo";
        card.city = c.city;
        card.country = c.country;
        if (c.km >= 0) {
            card.latitude = 0.0001 + latitudeFor(c.km);
            card.longitude = 10.0;
        }
        enterLobby();
        // Place and distance are independent: an empty city hides the place line even when a
        // country is given, yet the distance is still shown, and the Oslo row is the other way
        // round.
        EXPECT_EQ(lobby->mPeerPlaceLabel->isVisible(), c.place != nullptr) << c.city;
        if (c.place) {
            EXPECT_EQ(lobby->mPeerPlaceLabel->getString(), c.place);
        }
        EXPECT_EQ(lobby->mDistanceLabel->isVisible(), c.distance != nullptr) << c.km;
        EXPECT_EQ(lobby->mDistanceIcon->isVisible(), c.distance != nullptr);
        // The guard keeps a null expected text out of the string comparison, which may not be
        // given a null pointer.
        if (c.distance) {
            EXPECT_EQ(lobby->mDistanceLabel->getString(), c.distance);
        }
    }
}

TEST_F(KxMatchSceneLayoutTest, StartButtonHighlightBlinksEveryTenthOfASecond) {
    setPeer();
    enterLobby();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        // Six steps make up the tenth of a second between two changes, so each round records
        // exactly one new picture.
        steps(6);
        shown.push_back(lobby->mReadyHighlight->getName());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"ready_ani01.png", "ready_ani02.png", "ready_ani01.png", "ready_ani02.png"}));
    // After the count 100 it restarts at 0, so the first picture shows twice in a row.
    lobby->mReadyBlinkCount = 100;
    // The method is called directly to reach the wrap without waiting for it. At count 100 it
    // shows the first picture and sets the count to 0. The next call shows the first picture again
    // for count 0 and moves on to 1.
    lobby->runReadyMenuAnimation(0.1f);
    EXPECT_EQ(lobby->mReadyHighlight->getName(), "ready_ani01.png");
    EXPECT_EQ(lobby->mReadyBlinkCount, 0);
    lobby->runReadyMenuAnimation(0.1f);
    EXPECT_EQ(lobby->mReadyHighlight->getName(), "ready_ani01.png");
    // Hidden, it does not change.
    lobby->mReadyHighlight->setVisible(false);
    lobby->runReadyMenuAnimation(0.1f);
    // The count is still the 1 left by the previous call, so a hidden highlight stops the counting
    // as well as the picture.
    EXPECT_EQ(lobby->mReadyBlinkCount, 1);
}

// Stored ids count from 1 while characters count from 0, so 1 to 8 become 0 to 7. Zero, negative
// ids and 9 fall back to 0, which keeps the result usable as an index into the eight characters.
TEST_F(KxMatchSceneLayoutTest, OwnCharacterOutsideTheEightReadsAsTheFirst) {
    const struct {
        int storedId;
        int character;
    } kCases[] = {{1, 0}, {8, 7}, {9, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : kCases) {
        KxClearData::instance()->setPetSelectId(c.storedId);
        enterLobby();
        EXPECT_EQ(lobby->getSelfCharacter(), c.character) << c.storedId;
    }
}

}  // namespace
}  // namespace lobbytest
