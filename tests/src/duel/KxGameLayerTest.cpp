// The duel scene: its messages to the peer and what it does with the peer's,
// the back button, the opponent leaving, a kick and a report.
#include "src/screens/KxMobileLoginScene.h"
#include "tests/src/duel/DuelFixture.h"

namespace duel_test {
namespace {

using DuelSceneTest = DuelTest;

TEST_F(DuelSceneTest, MessagesCarryTheirMembersAsIntegers) {
    connectPeer();
    startDuel(kLive);
    countdown();
    // The 7 hearts send one status and the skill one message without members. The last 243 bring
    // the total to 250, which sends two messages in this order: the status with 250, then the
    // result, whose win is 0 when this side gets there first.
    game->selfHeartsAdd(7);
    game->selfSkillUsed();
    game->selfHeartsAdd(243);
    const auto sent = sentDuel();
    ASSERT_EQ(sent.size(), 4u);
    const struct {
        int cleartype;
        std::vector<std::pair<const char*, int>> members;
    } expected[] = {
        {11, {{"distace", 0}, {"hearts", 7}}}, {13, {}}, {11, {{"distace", 0}, {"hearts", 250}}}, {12, {{"win", 0}}}};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const engine::Value& m = sent[i];
        ASSERT_TRUE(m.isObject());
        EXPECT_EQ(m.size(), expected[i].members.size() + 1) << i;
        EXPECT_TRUE(m["cleartype"].isInt());
        EXPECT_EQ(m["cleartype"].asInt(), expected[i].cleartype);
        for (const auto& [key, value] : expected[i].members) {
            EXPECT_TRUE(m[key].isInt()) << key;
            EXPECT_EQ(m[key].asInt(), value) << key;
        }
    }
    EXPECT_EQ(KxGameLayer::duelResultMessage(2), "{\n\t\"cleartype\" : 12,\n\t\"win\" : 2\n}");
}

TEST_F(DuelSceneTest, NothingIsSentWithTheOnlineFlagOff) {
    // Each pass reaches 250 hearts, which in a live duel sends a status and a result, and then
    // leaves ten seconds for a late message to turn up.
    for (int kind : {kPractice, kRecorded}) {
        startDuel(kind, 7, 0);
        countdown();
        seconds(21);
        tap(game->getBar()->getSkillButton());
        game->selfHeartsAdd(250);
        seconds(10);
        EXPECT_TRUE(takeSent().empty()) << kind;
    }
}

TEST_F(DuelSceneTest, ThePeersSkillIsToldWhilePlayingOnly) {
    connectPeer();
    startDuel(kLive);
    countdown();
    peerSends(KxGameLayer::skillUsedMessage());
    ASSERT_EQ(game->getBar()->getTips().size(), 1u);
    EXPECT_EQ(game->getBar()->getTips().back()->mText, "skillTip01");
    // The claim ends play for this side, so the second skill message adds no tip and the status
    // with 230 leaves the opponent's hearts at 0.
    peerClaims();
    peerSends(KxGameLayer::skillUsedMessage());
    peerSends(KxGameLayer::duelStatusMessage(0, 230));
    EXPECT_EQ(game->getBar()->getTips().size(), 1u);
    EXPECT_EQ(game->getRunnerLayer()->getOtherHearts(), 0);
}

TEST_F(DuelSceneTest, MalformedAndUnknownMessagesAreIgnored) {
    connectPeer();
    startDuel(kLive);
    countdown();
    // Wrong types are refused, not converted: the kind as text or as 11.0, and hearts as text.
    // 4294967307 is 2^32 + 11, so a kind cut to 32 bits would read as 11. Text after the closing
    // brace spoils the whole message.
    for (const char* text :
         {"", "not json", "[11]", "{\"cleartype\":\"11\",\"hearts\":230}", "{\"cleartype\":11.0,\"hearts\":230}",
          "{\"cleartype\":4}", "{\"cleartype\":7}", "{\"cleartype\":9}", "{\"cleartype\":10,\"pet\":3}",
          "{\"cleartype\":4294967307}", "{\"cleartype\":11,\"hearts\":\"230\"}", "{\"cleartype\":12}trailing"})
        peerSends(text);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(game->getRunnerLayer()->getOtherHearts(), 0);
    EXPECT_TRUE(game->getBar()->getTips().empty());
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(sentDuel().empty());
}

TEST_F(DuelSceneTest, TheBackButtonIsThereOnlyWithoutAPeer) {
    startDuel(kPractice);
    ASSERT_NE(layer->getBackMenu(), nullptr);
    EXPECT_TRUE(layer->getBackMenu()->isVisible());
    // A recorded duel builds the button but keeps it hidden, while a live duel with its peer
    // builds none, so users of getBackMenu have to allow for null.
    startDuel(kRecorded);
    ASSERT_NE(layer->getBackMenu(), nullptr);
    EXPECT_FALSE(layer->getBackMenu()->isVisible());
    connectPeer();
    startDuel(kLive);
    EXPECT_EQ(layer->getBackMenu(), nullptr);
}

TEST_F(DuelSceneTest, BackAsksOnceAndConfirmLeavesWithoutAResult) {
    startDuel(kRecorded);
    layer->getBackMenu()->setVisible(true);
    countdown();
    const engine::Vec2 back(100, 1080);
    auto& input = engine::Director::instance().getEventDispatcher();
    input.injectTap(back);
    steps(1);
    ASSERT_EQ(boxes().size(), 1u);
    // The second tap lands while the first box is still opening and must not stack another one on
    // it.
    input.injectTap(back);
    steps(30);  // the box's opening
    EXPECT_EQ(boxes().size(), 1u);
    // Cancel, and the button works again.
    ASSERT_EQ(boxes()[0]->buttons().size(), 2u);
    // Button 1 cancels and button 0, tapped further down, confirms. Cancelling also clears
    // isDialogOpen, and the next back tap opens a new box.
    tap(boxes()[0]->buttons()[1]);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(layer->isDialogOpen());
    input.injectTap(back);
    steps(30);
    ASSERT_EQ(boxes().size(), 1u);
    tap(boxes()[0]->buttons()[0]);
    steps(1);
    EXPECT_TRUE(lobbyShown());
    EXPECT_EQ(own().total, 0);
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(KxRecordMgr::getInstance()->getCurrentRecord(), nullptr);
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(DuelSceneTest, ThePeerLeavingTellsThePlayerOnceAndStopsTheMessages) {
    connectPeer();
    startDuel(kLive);
    countdown();
    EXPECT_TRUE(PindrokeModule::getInstance()->getGameServerLiserner() == layer);
    peerLeaves();
    // A repeated leave event must not open a second box, hence a count of one after two calls.
    peerLeaves();
    ASSERT_EQ(boxes(layer).size(), 1u);
    EXPECT_EQ(boxes(layer)[0]->getContentLabel()->getString(), "disconnectTip");
    EXPECT_FALSE(KxClearData::instance()->getOnlineGame());
    ASSERT_NE(layer->getBackMenu(), nullptr);
    game->selfHeartsAdd(30);
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(DuelSceneTest, ALiveDuelEnteredAfterThePeerLeftSaysSoAtOnce) {
    // No connectPeer call comes first, so the scene starts without a peer and ends up as it does
    // when one leaves: the box, the online flag off and a back button.
    startDuel(kLive);
    ASSERT_EQ(boxes(layer).size(), 1u);
    EXPECT_EQ(boxes(layer)[0]->getContentLabel()->getString(), "disconnectTip");
    EXPECT_FALSE(KxClearData::instance()->getOnlineGame());
    EXPECT_NE(layer->getBackMenu(), nullptr);
}

TEST_F(DuelSceneTest, PeerMaskIsKeptOnlyWithAPeer) {
    struct Case {
        const char* text;
        int mask;
    };
    connectPeer();
    startDuel(kLive);
    // The results match keeping the low two bits: 5 is 4 + 1 and gives 1, and -1 has all bits set
    // and gives 3. A missing masktype reads as 0 and so replaces the 3 from the case before.
    for (const Case c : {Case{"{\"cleartype\":6,\"masktype\":2}", 2}, Case{"{\"cleartype\":6,\"masktype\":5}", 1},
                         Case{"{\"cleartype\":6,\"masktype\":-1}", 3}, Case{"{\"cleartype\":6}", 0}}) {
        peerSends(c.text);
        EXPECT_EQ(KxClearData::instance()->getPeerMask(), c.mask) << c.text;
    }
    peerSends("{\"cleartype\":6,\"masktype\":2}");
    peerLeaves();
    // Sent after the peer has left, this 3 is dropped and the mask stays at 2.
    peerSends("{\"cleartype\":6,\"masktype\":3}");
    EXPECT_EQ(KxClearData::instance()->getPeerMask(), 2);
}

TEST_F(DuelSceneTest, AReportOrAKickLogsOutToTheLogInSceneWithoutAResult) {
    struct Case {
        bool kick;
        const char* text;
    };
    for (const Case c : {Case{false, "beReport"}, Case{true, "kickTip"}}) {
        connectPeer();
        startDuel(kLive);
        countdown();
        game->selfHeartsAdd(100);
        bridge->calls.clear();
        // The scene is replaced before the last check, so the pointer is kept here and only
        // compared, not used to reach the object.
        GameServerLiserner* duelListener = layer;
        if (c.kick)
            layer->onServerKick();
        else
            peerSends("{\"cleartype\":5}");
        steps(1);
        engine::Scene* now = engine::Director::instance().getRunningScene();
        ASSERT_FALSE(findAll<KxMobileLoginScene>(now).empty()) << c.text;
        ASSERT_EQ(boxes(now).size(), 1u);
        EXPECT_EQ(boxes(now)[0]->getContentLabel()->getString(), c.text);
        EXPECT_FALSE(PindrokeModule::getInstance()->hasPeer());
        EXPECT_EQ(bridge->count("endMedia"), 1);
        EXPECT_EQ(PindrokeModule::getInstance()->getLoginState(), -1);
        EXPECT_EQ(KxRecordMgr::getInstance()->getCurrentRecord(), nullptr);
        EXPECT_EQ(own().total, 0);
        EXPECT_EQ(historySize(), 0u);
        EXPECT_NE(PindrokeModule::getInstance()->getGameServerLiserner(), duelListener);
    }
}

TEST_F(DuelSceneTest, AFinishedLiveDuelBuildsTheLobbyWhileTheOpponentIsStillHeld) {
    connectPeer();
    startDuel(kLive);
    countdown();
    peerClaims();
    // Stepping frame by frame, for at most 900 frames or 15 seconds, stops as soon as the lobby
    // shows, so the peer is checked right at the handover.
    for (int i = 0; i < 15 * 60 && !lobbyShown(); ++i) steps(1);
    ASSERT_TRUE(lobbyShown());
    EXPECT_TRUE(PindrokeModule::getInstance()->hasPeer());
    EXPECT_EQ(PindrokeModule::getInstance()->getPeer().userId, "77");
}

TEST_F(DuelSceneTest, TheRulesPictureShowsOnTheFirstDuelOnly) {
    startDuel(kPractice);
    auto first = findAll<KxExplainLayer>(layer);
    ASSERT_EQ(first.size(), 1u);
    // The flag is set once the first duel has started, not when the picture is tapped away, and
    // the second duel then builds no such layer.
    EXPECT_TRUE(KxClearData::instance()->getIsExplainShow());
    engine::Director::instance().getEventDispatcher().injectTap(engine::Vec2(320, 600));
    steps(1);
    EXPECT_FALSE(first[0]->isVisible());
    startDuel(kPractice);
    EXPECT_TRUE(findAll<KxExplainLayer>(layer).empty());
}

}  // namespace
}  // namespace duel_test
