// The friend-code dialog and the preparing-video panel, shown over a lobby.
#include "engine/scene/EventDispatcher.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "src/lobby/KxMatchFriendLayer.h"
#include "src/lobby/KxPerpareConnectVideoLayer.h"
#include "src/net/KxNetImageSprite.h"
#include "tests/src/lobby/match/LobbyMatchFixture.h"

namespace lobbytest {
namespace {

// Plays the lobby's two overlays frame by frame and checks when each leaves its parent and what
// the lobby makes of it. The dialog is opened through the lobby's own button handler and the panel
// through matchLoadingEnd(true), so both are wired to a live lobby. Afterwards the lobby's status
// and the recorded searches show which report got through. An overlay may be released when it is
// removed, so the tests hold a RefPtr wherever they read one afterwards.
class FriendDialogTest : public LobbyTest {
public:
    // The expectation here does not stop a test, so callers assert the returned pointer again
    // before using it.
    KxMatchFriendLayer* open() {
        lobby->menuFRandPressed(nullptr);
        KxMatchFriendLayer* dialog = child<KxMatchFriendLayer>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // The frame (counted from the first press) at which the dialog went, -1 when it stays.
    int framesUntilGone(KxMatchFriendLayer* dialog, int limit = 30) {
        // Without this reference the dialog could be destroyed on removal, and the getParent()
        // call below would read freed memory.
        engine::RefPtr<KxMatchFriendLayer> keep(dialog);
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            // The parent is read after the frame has run, so a result of 6 means the dialog went
            // during the sixth frame.
            if (!dialog->getParent()) return i;
        }
        return -1;
    }
};

TEST_F(FriendDialogTest, OkReportsTheCodeAfterATenthAndBackTheEmptyTextAfterAFifth) {
    struct Case {
        const char* name;
        const char* remembered;
        const char* typed;
        bool ok;  // else back
        // At 60 frames a second, 6 frames are ok's tenth of a second and 12 are back's fifth.
        int goneAt;
        int status;  // the lobby after the report
        const char* word;
        const char* rememberedAfter;
    } cases[] = {
        {"typed code", "", "1234", true, 6, 1, "1234", "1234"},
        {"remembered code", "9876", "", true, 6, 1, "9876", "9876"},
        {"back", "9876", "", false, 12, 0, nullptr, "9876"},
        {"back after typing", "", "55", false, 12, 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxClearData::instance()->setFirendMatchText(c.remembered);
        showLobby();
        KxMatchFriendLayer* dialog = open();
        ASSERT_NE(dialog, nullptr);
        // A row without typed text leaves the edit box alone, so the remembered code has to supply
        // the four characters.
        if (*c.typed) engine::TextInput::instance().type(c.typed);
        if (c.ok) {
            // The handler is called directly below, which goes past the menu item, so its enabled
            // state needs a check of its own.
            ASSERT_TRUE(dialog->getOkItem()->isEnabled());
            dialog->okPressed(nullptr);
        } else {
            dialog->backPressed(nullptr);
        }
        EXPECT_EQ(framesUntilGone(dialog), c.goneAt);
        EXPECT_FALSE(Peek::busy(lobby));
        EXPECT_EQ(Peek::status(lobby), c.status);
        settle();
        const auto words = searches();
        if (c.word) {
            ASSERT_EQ(words.size(), 1u);
            EXPECT_EQ(words[0].param("word"), c.word);
        } else {
            EXPECT_TRUE(words.empty());
        }
        // Only ok stores the text: after "55" and back, the remembered code is still empty.
        EXPECT_EQ(KxClearData::instance()->getFirendMatchText(), c.rememberedAfter);
        // GoogleTest runs this pair once per test, so the loop runs it by hand to give the next
        // case a fresh lobby. Ending on SetUp keeps the pair balanced for the framework's own
        // TearDown after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(FriendDialogTest, OkIsEnabledExactlyForFourCharacters) {
    showLobby();
    KxMatchFriendLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine::TextInput::instance().getTarget(), dialog->getEditBox());  // the keyboard opened
    // The steps build on one another. "123" plus "4" gives "1234", the following "5" is dropped
    // because four characters are the limit, and one delete leaves "123" with ok disabled again.
    struct Step {
        const char* type;  // null: delete one
        const char* text;
        bool ok;
    } steps[] = {{"", "", false},     {"123", "123", false},   {"4", "1234", true},
                 {"5", "1234", true}, {nullptr, "123", false}, {"9", "1239", true}};
    for (const Step& s : steps) {
        if (s.type) {
            engine::TextInput::instance().type(s.type);
        } else {
            engine::TextInput::instance().backspace();
        }
        EXPECT_EQ(dialog->getEditBox()->getText(), s.text);
        EXPECT_EQ(dialog->getOkItem()->isEnabled(), s.ok) << s.text;
    }
}

TEST_F(FriendDialogTest, TheFirstPendingReportWinsAndTheLobbyHearsOnce) {
    struct Case {
        const char* name;
        bool backFirst;
        int gapFrames;  // between the two presses
        int goneAt;     // after the first press
        int status;
    } cases[] = {
        {"ok then back", false, 3, 6, 1},
        {"back then ok soon", true, 3, 9, 1},  // ok's 0.1 s ends before back's 0.2 s
        {"back then ok late", true, 9, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxClearData::instance()->setFirendMatchText("1234");
        showLobby();
        KxMatchFriendLayer* dialog = open();
        ASSERT_NE(dialog, nullptr);
        engine::RefPtr<KxMatchFriendLayer> keep(dialog);
        if (c.backFirst) {
            dialog->backPressed(nullptr);
        } else {
            dialog->okPressed(nullptr);
        }
        // The gap must stay shorter than the first press's delay, so that the dialog is still
        // waiting when the second press comes.
        frames(c.gapFrames);
        if (c.backFirst) {
            dialog->okPressed(nullptr);
        } else {
            dialog->backPressed(nullptr);
        }
        const int gone = framesUntilGone(dialog);
        // framesUntilGone counts from the second press, so the gap is added back: 6 + 3 = 9 for an
        // ok pressed soon after back. The -1 of a dialog that stayed is passed through unchanged.
        EXPECT_EQ(gone < 0 ? -1 : gone + c.gapFrames, c.goneAt);
        // Long enough for the losing press to come due as well. In the late case ok would report
        // at frame 9 + 6 = 15, and the status must not move then.
        frames(30);
        EXPECT_EQ(Peek::status(lobby), c.status);
        settle();
        EXPECT_EQ(searches().size(), c.status == 1 ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(FriendDialogTest, TheBackKeyActsAsTheBackButton) {
    showLobby();
    KxMatchFriendLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine::Director::instance().getEventDispatcher().injectKeyReleased(engine::KeyCode::Back);
    // A dialog that never goes yields -1, so the lower bound fails for that too.
    EXPECT_GE(framesUntilGone(dialog), 12);
    EXPECT_EQ(Peek::status(lobby), 0);
    EXPECT_FALSE(Peek::busy(lobby));
}

class PanelTest : public LobbyTest {};

TEST_F(PanelTest, TheCountdownTimeline) {
    showLobby();
    lobby->matchLoadingEnd(true);
    KxPerpareConnectVideoLayer* panel = Peek::panel(lobby);
    ASSERT_NE(panel, nullptr);
    engine::RefPtr<KxPerpareConnectVideoLayer> keep(panel);
    EXPECT_EQ(panel->getContentSize().width, 333);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(313.5f, 556));
    // Second by second: the number shown at the end of each second.
    const char* shown[] = {"5", "4", "3", "2", "1", "0"};
    // One frame short of the first second, so the label is still empty. The loop then changes it
    // at frames 60, 120 and so on up to 360, and ends at 59 + 6 * 60 = 419, one frame before the
    // panel goes.
    frames(59);
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "");
    for (const char* text : shown) {
        frames(1);
        EXPECT_EQ(panel->getCountdownLabel()->getString(), text);
        EXPECT_EQ(panel->getCountdownLabel()->getScale(), 1.5f);
        frames(59);
    }
    EXPECT_EQ(panel->getParent(), lobby);
    frames(1);  // 7 s
    EXPECT_EQ(panel->getParent(), nullptr);
    // The lobby drops its own pointer together with the child, so later calls cannot reach a
    // removed panel.
    EXPECT_EQ(Peek::panel(lobby), nullptr);
}

TEST_F(PanelTest, RemovedByTheLobbyTheCountdownStops) {
    showLobby();
    lobby->matchLoadingEnd(true);
    KxPerpareConnectVideoLayer* panel = Peek::panel(lobby);
    ASSERT_NE(panel, nullptr);
    engine::RefPtr<KxPerpareConnectVideoLayer> keep(panel);
    seconds(3);
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "3");
    lobby->removePerpareVideoLayer();
    EXPECT_EQ(panel->getParent(), nullptr);
    // The panel's link back to the lobby is cut on removal, because a held panel can outlive the
    // lobby.
    EXPECT_EQ(panel->getMatchScene(), nullptr);
    // A countdown still running would pass through 2, 1 and 0 in this time, so an unchanged "3"
    // shows that it stopped.
    seconds(5);
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "3");
}

TEST_F(PanelTest, AHeadUrlThatIsNotHttpKeepsTheDefaultPicture) {
    showLobby();
    lobby->matchLoadingEnd(true);
    KxPerpareConnectVideoLayer* panel = Peek::panel(lobby);
    ASSERT_NE(panel, nullptr);
    // The same panel takes the three values in turn, so none of them may leave a URL behind or
    // change the picture's target size.
    for (const char* url : {"", "ftp://a.test/x.png", "file:///etc/passwd"}) {
        lobby->updatePerpareVideoHead(url);
        EXPECT_FALSE(panel->getHeadPicture()->hasUrl()) << url;
        EXPECT_EQ(panel->getHeadPicture()->getTargetSize(), engine::Size(200, 200));
    }
}

}  // namespace
}  // namespace lobbytest
