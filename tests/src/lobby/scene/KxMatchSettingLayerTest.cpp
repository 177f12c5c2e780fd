// The match-setting dialog: the stored choice, OK and close, the back key.
#include "engine/data/UserDefaults.h"
#include "engine/text/Label.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxLocalUserData.h"
#include "src/lobby/KxMatchSettingLayer.h"
#include "tests/src/lobby/scene/LobbyFixture.h"

namespace lobbytest {
namespace {

// The tests open the dialog through the lobby's own menu handler, drive it by its toggles, its OK
// and close handlers, a tap or the back key, and then look at the lobby's children or the stored
// setting. The lobby is built by the first opening in a test and reused by later ones. A closed
// dialog is not touched again: each opening looks the new one up among the lobby's children.
class KxMatchSettingLayerTest : public LobbyTest {
protected:
    KxMatchSettingLayer* open() {
        if (!lobby) enterLobby();
        lobby->menuMatchSettingPressed(nullptr);
        return dynamic_cast<KxMatchSettingLayer*>(childOfKind(lobby, "MatchSettingLayer"));
    }
    // Settings run from 1 to 3 and are added to the tag base. The result is null when no node has
    // the tag or the node is not a toggle.
    engine::MenuItemToggle* toggle(KxMatchSettingLayer* dialog, int setting) {
        return dynamic_cast<engine::MenuItemToggle*>(find(dialog, KxMatchSettingLayer::kToggleTagBase + setting));
    }
    // Depth first below the node, which is not tested itself; the first match wins.
    static engine::Node* find(engine::Node* node, int tag) {
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = find(child, tag)) return found;
        }
        return nullptr;
    }
    // One entry per toggle in setting order, 1 for the chosen face: {0, 1, 0} means setting 2.
    std::vector<unsigned> faces(KxMatchSettingLayer* dialog) {
        return {toggle(dialog, 1)->getSelectedIndex(), toggle(dialog, 2)->getSelectedIndex(),
                toggle(dialog, 3)->getSelectedIndex()};
    }
    // Asks for the key itself, so "never stored" can be told from a default value.
    bool stored() { return KxDataHooksStore().hasKey(KxLocalUserData::userKey("matchSetIndex")); }
    engine::UserDefaults& KxDataHooksStore() { return KxDataHooks::get().userDefaults(); }
};

TEST_F(KxMatchSettingLayerTest, StoredSettingChoosesTheToggle) {
    const struct {
        int stored;  // 0: nothing stored
        int chosen;
    } kCases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}};
    // The case with nothing stored has to come first, because no case removes the value it saved.
    // 7 and -1 lie outside 1 to 3 and give 3, as an absent value does.
    for (const auto& c : kCases) {
        if (c.stored) KxLocalUserData::saveMatchSetingIndex(c.stored);
        KxMatchSettingLayer* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getSettingIndex(), c.chosen) << c.stored;
        std::vector<unsigned> expected(3, 0);
        // Settings count from 1 and the vector from 0, so choice 3 sets expected[2].
        expected[c.chosen - 1] = 1;
        EXPECT_EQ(faces(dialog), expected) << c.stored;
        dialog->menuClosePressed(nullptr);
    }
}

TEST_F(KxMatchSettingLayerTest, CloseStoresNothingAndOkStoresTheChoice) {
    KxMatchSettingLayer* dialog = open();
    toggle(dialog, 2)->activate();
    EXPECT_EQ(dialog->getSettingIndex(), 2);
    EXPECT_EQ(faces(dialog), (std::vector<unsigned>{0, 1, 0}));
    dialog->menuClosePressed(nullptr);
    EXPECT_EQ(childOfKind(lobby, "MatchSettingLayer"), nullptr);
    EXPECT_FALSE(stored());

    dialog = open();
    // The 2 chosen before the close is gone, so the default 3 shows again.
    EXPECT_EQ(dialog->getSettingIndex(), 3);
    // Pressing the chosen toggle keeps it chosen.
    toggle(dialog, 3)->activate();
    EXPECT_EQ(faces(dialog), (std::vector<unsigned>{0, 0, 1}));
    dialog->menuOKPressed(nullptr);
    EXPECT_FALSE(stored()) << "OK without a change writes nothing";

    dialog = open();
    toggle(dialog, 2)->activate();
    dialog->menuOKPressed(nullptr);
    EXPECT_EQ(KxLocalUserData::getMatchSetingIndex(), 2);
    EXPECT_EQ(childOfKind(lobby, "MatchSettingLayer"), nullptr);
}

TEST_F(KxMatchSettingLayerTest, NoMatchCardsStillOffersEveryChoice) {
    // Set before open(), which builds the lobby, and after SetUp, which resets userInfo.
    KxUserData::getInstance()->userInfo.matchCard = 0;
    KxMatchSettingLayer* dialog = open();
    bool countShown = false;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) countShown |= label->getString() == "X 0";
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(dialog);
    EXPECT_TRUE(countShown);
    for (int setting = 1; setting <= 3; ++setting) EXPECT_TRUE(toggle(dialog, setting)->isEnabled());
}

TEST_F(KxMatchSettingLayerTest, TakesEveryTouchSoTheLobbyButtonsStayQuiet) {
    KxMatchSettingLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Counted before the tap, so the check is that the tap adds no shop layer.
    const int boxes = childrenOfKind(lobby, "ShopLayer");
    tap(lobby->mShopNewBadge->getParent()->getPosition());
    EXPECT_EQ(childrenOfKind(lobby, "ShopLayer"), boxes);
    EXPECT_NE(childOfKind(lobby, "MatchSettingLayer"), nullptr);
}

TEST_F(KxMatchSettingLayerTest, BackKeyClosesItAndTheIdleLobbyAsksToLeave) {
    open();
    // A single key press both removes the dialog and brings up the lobby's message box.
    backKey();
    EXPECT_EQ(childOfKind(lobby, "MatchSettingLayer"), nullptr);
    EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 1);
}

}  // namespace
}  // namespace lobbytest
