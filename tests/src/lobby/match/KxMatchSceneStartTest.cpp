// The start button, the ready handshake, the history record and the duel's
// launch, over the real core module and the network library in test mode.
#include <cstdint>

#include "engine/ui/Menu.h"
#include "src/data/KxGameRecord.h"
#include "src/duel/KxGameLayer.h"
#include "tests/src/lobby/match/LobbyMatchFixture.h"

namespace lobbytest {
namespace {

// Follows a matched lobby from the ready press to the running duel and tells the three kinds of
// duel apart by player type: 1 live, 0 recorded, -1 practice. In a live match both sides send
// "ready", then their characters, and the duel starts half a second after the opponent's character
// arrives. A recorded duel exchanges no messages and waits for the simulated readiness instead,
// while a practice duel starts at once. The start shows first as a bridge call, and the duel layer
// is in the running scene one frame later.
struct GamePeek {
    // A live duel has no back menu at all, so the pointer is tested before its visibility.
    static bool backVisible(KxGameLayer* l) { return l->getBackMenu() && l->getBackMenu()->isVisible(); }
};

class StartTest : public LobbyTest {
public:
    // Also throws away the traffic of connecting, so a test sees only what happens from the ready
    // press on.
    void connected() {
        lobby->menuRandPressed(nullptr);
        connectTo("20");
        takeSent();
        bridge->take();
    }
    void recordedOpponent() {
        offerRecordedVideo();
        lobby->menuRandPressed(nullptr);
        // 14 seconds cover the longest find, 10 seconds, plus the longest readiness wait, 3
        // seconds.
        for (int i = 0; i < 60 * 14 && !lobby->isPeerReady(); ++i) frames(1);
        bridge->take();
    }
    // The duel layer of the running scene, or null while the lobby runs.
    KxGameLayer* duel() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* c : scene->getChildren()) {
            if (auto* layer = dynamic_cast<KxGameLayer*>(c)) return layer;
        }
        return nullptr;
    }
    // Looks through the calls recorded since the last take(), so clearing the bridge also clears
    // this answer.
    bool launched() const { return bridge->has("gaEvent 角色选择"); }
    // The value goes into the JSON as it stands, so a test can pass a quoted string or a number
    // wider than 32 bits.
    static std::string character(const std::string& value) {
        return "{\"cleartype\":10,\"charactertype\":" + value + "}";
    }
};

TEST_F(StartTest, ALiveDuelIsBuiltThirtyFramesAfterTheOpponentsCharacter) {
    KxClearData::instance()->setPetSelectId(3);  // character index 2
    showLobby();
    connected();
    lobby->menuReadyPressed(nullptr);
    EXPECT_EQ(takeSent(), std::vector<std::string>{"ready"});
    EXPECT_FALSE(Peek::start(lobby)->isEnabled());
    EXPECT_FALSE(Peek::random(lobby)->isEnabled());
    // The opponent's "ready" completes the pair: the lobby turns busy and sends its own character.
    receiveReady();
    EXPECT_TRUE(Peek::busy(lobby));
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // An exact text match, so the order of the keys and the white space count too.
    EXPECT_EQ(sent[0], "{\n\t\"charactertype\" : 2,\n\t\"cleartype\" : 10\n}");

    receive(character("5"));
    EXPECT_TRUE(bridge->has("getPeerFrame 1 1700000000.png"));
    // The half second is 30 frames: nothing after 29, and the start on the next one.
    frames(29);
    EXPECT_FALSE(launched());
    frames(1);
    EXPECT_TRUE(launched());
    EXPECT_TRUE(bridge->has("gaEvent 角色选择,使用憨熊开始游戏,"));
    // The scene change takes effect on the following frame, so the duel layer is looked up after
    // it.
    frames(1);
    KxGameLayer* layer = duel();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPlayerType(), 1);
    EXPECT_EQ(layer->getOwnCharacter(), 2);
    EXPECT_EQ(layer->getPeerCharacter(), 5);
    // A live duel shows its back button only once the opponent has left.
    EXPECT_EQ(layer->getBackMenu(), nullptr);
}

TEST_F(StartTest, ACharacterOutsideTheTablesIsReadAsZero) {
    // The valid characters are 0 to 7. 1099511627779 is 2^40 + 3 and would turn into a valid 3 if
    // cut to 32 bits, so the 0 expected here shows that the range is checked on the full number. A
    // quoted "3" is not taken as a number either.
    struct Case {
        const char* value;
        int character;
    } cases[] = {{"-1", 0}, {"8", 0}, {"1099511627776", 0}, {"1099511627779", 0}, {"\"3\"", 0}, {"7", 7}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        showLobby();
        connected();
        lobby->menuReadyPressed(nullptr);
        receiveReady();
        receive(character(c.value));
        // 30 frames of delay and one for the scene change.
        frames(31);
        ASSERT_NE(duel(), nullptr);
        EXPECT_EQ(duel()->getPeerCharacter(), c.character);
        TearDown();
        SetUp();
    }
}

TEST_F(StartTest, ACharacterWithoutALiveOpponentOrASecondOneChangesNothing) {
    showLobby();
    receive(character("3"));  // idle: no opponent
    frames(40);
    EXPECT_FALSE(launched());

    connected();
    lobby->menuReadyPressed(nullptr);
    receiveReady();
    receive(character("3"));
    frames(10);
    receive(character("4"));  // a second one moves nothing
    // Only 19 frames follow the second message, fewer than the delay needs, so the start below
    // must come from the wait begun by the first.
    frames(19);
    EXPECT_TRUE(launched());
    frames(1);
    ASSERT_NE(duel(), nullptr);
    EXPECT_EQ(duel()->getPeerCharacter(), 3);
}

TEST_F(StartTest, AReadyTheNetworkRefusesRestoresTheButtons) {
    showLobby();
    connected();
    // Makes the network library refuse to send, while the lobby still believes it has an opponent.
    kxnet_test_set_connected(0);
    lobby->menuReadyPressed(nullptr);
    EXPECT_TRUE(Peek::start(lobby)->isEnabled());
    EXPECT_TRUE(Peek::highlight(lobby)->isVisible());
    EXPECT_TRUE(Peek::random(lobby)->isEnabled());
    EXPECT_TRUE(Peek::friendButton(lobby)->isEnabled());
    EXPECT_TRUE(Peek::canQuit(lobby));
    // The module must take its own ready flag back as well, or an opponent's "ready" would
    // complete a handshake that was never sent.
    EXPECT_EQ(module->getReadyFlags(), 0);
    kxnet_test_set_connected(1);
    lobby->menuReadyPressed(nullptr);  // a second press goes out
    EXPECT_EQ(takeSent(), std::vector<std::string>{"ready"});
    EXPECT_FALSE(Peek::start(lobby)->isEnabled());
}

TEST_F(StartTest, TheReadyTimeOutGivesTheButtonsBack) {
    showLobby();
    connected();
    lobby->menuReadyPressed(nullptr);
    // The limit is 20 seconds: the buttons are still locked at 19.9 and free again at 20.1.
    seconds(19.9);
    EXPECT_FALSE(Peek::start(lobby)->isEnabled());
    seconds(0.2);
    EXPECT_TRUE(Peek::start(lobby)->isEnabled());
    EXPECT_TRUE(Peek::random(lobby)->isEnabled());
    EXPECT_TRUE(Peek::canQuit(lobby));
    EXPECT_TRUE(Peek::settingButton(lobby)->isVisible());
}

TEST_F(StartTest, TheOpponentLeavingAfterBothWereReadyLeavesAUsableLobby) {
    showLobby();
    connected();
    lobby->menuReadyPressed(nullptr);
    receiveReady();
    EXPECT_TRUE(Peek::busy(lobby));
    event(GameCallOver);
    EXPECT_EQ(Peek::status(lobby), 0);
    // Both being ready had made the lobby busy. If that stayed set after the opponent left, the
    // new search at the end would be refused.
    EXPECT_FALSE(Peek::busy(lobby));
    // A character that arrives after its sender has left must not start the delay.
    receive(character("1"));
    frames(40);
    EXPECT_FALSE(launched());
    lobby->menuRandPressed(nullptr);  // a new search starts
    EXPECT_EQ(Peek::status(lobby), 1);
}

TEST_F(StartTest, TheOpponentLeavingAfterItsCharacterCameStillStartsTheDuel) {
    showLobby();
    connected();
    lobby->menuReadyPressed(nullptr);
    receiveReady();
    receive(character("4"));
    frames(10);
    event(GameCallOver);
    // The opponent's character has already come, so the start is settled. The status falls to 0,
    // yet the duel still begins as a live one with character 4.
    EXPECT_EQ(Peek::status(lobby), 0);
    frames(20);
    ASSERT_NE(duel(), nullptr);
    EXPECT_EQ(duel()->getPlayerType(), 1);
    EXPECT_EQ(duel()->getPeerCharacter(), 4);
}

TEST_F(StartTest, ARecordedDuelPressedAfterTheReadinessStartsHalfASecondLaterOnce) {
    showLobby();
    recordedOpponent();
    ASSERT_TRUE(lobby->isPeerReady());
    lobby->menuReadyPressed(nullptr);
    // A recorded duel asks for the picture with 0, a live one with 1.
    EXPECT_EQ(bridge->count("getPeerFrame 0"), 1);
    // A second tap, a disconnect and a block are all refused while the start is pending.
    lobby->menuReadyPressed(nullptr);
    lobby->menuRandPressed(nullptr);
    lobby->menuFRandPressed(nullptr);
    // Outside a pending start, the random and friend buttons would each open a confirmation box
    // for this opponent.
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_EQ(bridge->count("getPeerFrame 0"), 1);
    EXPECT_FALSE(Peek::start(lobby)->isEnabled());
    EXPECT_FALSE(Peek::random(lobby)->isEnabled());
    EXPECT_FALSE(Peek::friendButton(lobby)->isEnabled());
    frames(29);
    EXPECT_FALSE(launched());
    // The first of these frames starts the duel and the second brings its scene in.
    frames(2);
    KxGameLayer* layer = duel();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPlayerType(), 0);
    EXPECT_FALSE(GamePeek::backVisible(layer));
    KxGameRecord* record = KxRecordMgr::getInstance()->getCurrentRecord();
    ASSERT_NE(record, nullptr);
    // A recorded opponent has no live user id, so the video's URL identifies the record.
    EXPECT_EQ(record->id, "http://videos.test/rec.mp4");
    EXPECT_EQ(record->lac, "Lyon  FR");
    EXPECT_EQ(record->makIndex, 2);
}

TEST_F(StartTest, PressingBeforeTheRecordedOpponentIsReadyWaitsForIt) {
    showLobby();
    offerRecordedVideo();
    lobby->menuRandPressed(nullptr);
    // Stops on the frame where the opponent is found. Readiness follows at least a second later,
    // so the assertion below holds for any draw.
    for (int i = 0; i < 60 * 10 && Peek::status(lobby) == 1; ++i) frames(1);
    ASSERT_FALSE(lobby->isPeerReady());
    lobby->menuReadyPressed(nullptr);
    // The early press is remembered, and the button locks so that it cannot be pressed twice.
    EXPECT_TRUE(lobby->isSelfReady());
    EXPECT_FALSE(Peek::start(lobby)->isEnabled());
    int readyFrame = -1;
    for (int i = 0; i < 60 * 4 && readyFrame < 0; ++i) {
        frames(1);
        if (lobby->isPeerReady()) readyFrame = i;
    }
    ASSERT_GE(readyFrame, 0);
    // The half second runs from the later of the two events, here the opponent's readiness and not
    // the press.
    frames(29);
    EXPECT_FALSE(launched());
    frames(1);
    EXPECT_TRUE(launched());
}

TEST_F(StartTest, APracticeDuelAfterAFailedSearchStartsAtOnceWithoutARecord) {
    showLobby();
    match().script("POST", servers->match().matchPath(), standin::Script::reply(503, "down"));
    lobby->menuRandPressed(nullptr);
    settle();
    ASSERT_TRUE(Peek::start(lobby)->isEnabled());
    // Read before the press, since the lobby gives way to the duel soon afterwards. The duel must
    // use this same character.
    const int opponent = Peek::opponentCharacter(lobby);
    lobby->menuReadyPressed(nullptr);
    EXPECT_TRUE(launched());
    EXPECT_FALSE(bridge->has("getPeerFrame"));
    frames(1);
    ASSERT_NE(duel(), nullptr);
    // With no opponent there is no delay, no picture request and a player type of -1.
    EXPECT_EQ(duel()->getPlayerType(), -1);
    EXPECT_EQ(duel()->getPeerCharacter(), opponent);
}

TEST_F(StartTest, TheRecordTextsComeFromTheOpponentsCard) {
    // City and country are joined by two spaces. With an empty city the spaces are left out too,
    // giving "FR" alone.
    struct Case {
        const char* city;
        const char* country;
        const char* lac;
    } cases[] = {{"Lyon", "FR", "Lyon  FR"}, {"", "FR", "FR"}};
    for (const Case& c : cases) {
        showLobby();
        connected();
        // This refers to the shared card itself, so the values set here are the ones
        // createGameRecord reads.
        KxUserAddress& card = KxUserAddressData::getInstance()->getPeerAddress();
        card.city = c.city;
        card.country = c.country;
        card.userName = "Zoë";
        lobby->createGameRecord(1);
        KxGameRecord* record = KxRecordMgr::getInstance()->getCurrentRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, "20");
        EXPECT_EQ(record->lac, c.lac);
        EXPECT_EQ(record->nickName, "Zoë");
        EXPECT_EQ(record->date, "1700000000");
        // The picture is named after the same time stamp as the record's date, which ties the two
        // together.
        EXPECT_EQ(record->peerShotName, "1700000000.png");
        EXPECT_EQ(record->isWin, -1);
        TearDown();
        SetUp();
    }
}

TEST_F(StartTest, ARecordForAnEmptyOpponentIdClearsTheLastOne) {
    showLobby();
    connected();
    lobby->createGameRecord(1);
    ASSERT_NE(KxRecordMgr::getInstance()->getCurrentRecord(), nullptr);
    bridge->take();
    // Mode 0 takes its id from the recorded video. There is none, so the id is empty and the
    // current record becomes null instead of keeping the previous opponent's.
    lobby->createGameRecord(0);  // no recorded video is playing
    EXPECT_EQ(KxRecordMgr::getInstance()->getCurrentRecord(), nullptr);
    // Without a record there is nothing to attach a picture to, so none is requested.
    EXPECT_FALSE(bridge->has("getPeerFrame"));
}

}  // namespace
}  // namespace lobbytest
