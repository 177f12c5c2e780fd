// The game messages the lobby writes, read back, and the lobby's reactions to
// the messages it receives in each situation.
#include <functional>

#include "src/data/KxUser.h"
#include "src/lobby/KxLobbyPeerMessages.h"
#include "src/screens/KxMobileLoginScene.h"
#include "tests/src/lobby/match/LobbyMatchFixture.h"

namespace lobbytest {
namespace {

using engine::Value;

// Member name and JSON type of each member of a written message.
using Members = std::vector<std::pair<std::string, Value::Type>>;

// Callers compare the list as a whole, so the order of the members counts too and the expected
// lists have to follow it. Text that doesn't parse is printed with the failure.
Members membersOf(const std::string& text) {
    Value root;
    EXPECT_TRUE(engine::Json::parse(text, root)) << text;
    Members out;
    for (const auto& member : root.asObject()) out.emplace_back(member.key, member.value.type());
    return out;
}

TEST(LobbyPeerMessages, EachWriterHasExactlyItsMembersWithTheirTypes) {
    KxUserAddress self;
    self.userName = "Zoë \xF0\x9F\x98\x80";
    self.sex = 1;
    self.country = "FR";
    self.city = "Lyon";
    self.latitude = 45.0;  // whole numbers stay doubles
    self.longitude = 0.0;
    KxUser user;
    user.avatarUrl = "http://a.test/z.png";
    user.socialType = 13;
    user.thirdPartId = "fb-1";
    using T = Value::Type;
    // The types matter to the receiver: it reads a latitude sent as an integer as 0, so userlat
    // and userlon must be written as doubles even when they are whole.
    const struct {
        std::string text;
        Members members;
    } cases[] = {
        {kxPeerProfileText(self, user),
         {{"cleartype", T::Int},
          {"headUrl", T::String},
          {"socialId", T::String},
          {"socialType", T::Int},
          {"userCity", T::String},
          {"userCountry", T::String},
          {"userName", T::String},
          {"userSex", T::Int},
          {"userlat", T::Double},
          {"userlon", T::Double}}},
        {kxPeerReportText(), {{"cleartype", T::Int}}},
        {kxPeerCharacterText(6), {{"charactertype", T::Int}, {"cleartype", T::Int}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(membersOf(c.text), c.members) << c.text;
        EXPECT_EQ(c.text.rfind("{\n\t\"", 0), 0u) << c.text;  // the indented form
    }
    const Value profile = engine::Json::parse(kxPeerProfileText(self, user));
    EXPECT_EQ(profile["cleartype"].asInt(), 7);
    EXPECT_EQ(profile["userName"].asString(), self.userName);
    EXPECT_EQ(profile["headUrl"].asString(), "http://a.test/z.png");
    EXPECT_EQ(profile["userSex"].asInt(), 1);
    EXPECT_EQ(profile["userlat"].asDouble(), 45.0);
    EXPECT_EQ(profile["userlon"].asDouble(), 0.0);
    EXPECT_EQ(profile["socialType"].asInt(), 13);
    EXPECT_EQ(profile["socialId"].asString(), "fb-1");
    EXPECT_EQ(engine::Json::parse(kxPeerReportText())["cleartype"].asInt(), 5);
    const Value character = engine::Json::parse(kxPeerCharacterText(6));
    EXPECT_EQ(character["cleartype"].asInt(), 10);
    EXPECT_EQ(character["charactertype"].asInt(), 6);
}

TEST(LobbyPeerMessages, AReceivedProfileFillsTheCardAndMissingMembersReadEmpty) {
    KxUserAddress card;
    // Old values go in first so that the reads below prove a reset: a wrong type (userName 5,
    // userlat 12) or a missing member gives an empty value, not what the card held before.
    card.userName = "old";
    card.latitude = 3.0;
    kxReadPeerProfile(engine::Json::parse("{\"cleartype\":7,\"userlat\":12,\"userName\":5,\"userCity\":\"Oslo\"}"),
                      card);
    EXPECT_EQ(card.userName, "");
    EXPECT_EQ(card.latitude, 0.0);  // an integer is not a latitude
    EXPECT_EQ(card.longitude, 0.0);
    EXPECT_EQ(card.city, "Oslo");
    // Kind 0 stands for no usable kind: text, a double such as 5.0, a missing member, an array or
    // something that isn't JSON.
    const struct {
        const char* text;
        std::int64_t kind;
    } kinds[] = {{"{\"cleartype\":9}", 9},
                 {"{\"cleartype\":\"5\"}", 0},
                 {"not json", 0},
                 {"[5]", 0},
                 {"{\"cleartype\":5.0}", 0},
                 {"{}", 0}};
    for (const auto& k : kinds) EXPECT_EQ(kxReadPeerMessage(k.text).kind, k.kind) << k.text;
}

// The helpers are public because the table's lambdas reach them through a ReceiveTest reference,
// which protected access would not allow from the derived test class.
class ReceiveTest : public LobbyTest {
public:
    void matching() { lobby->menuRandPressed(nullptr); }
    void connected() {
        matching();
        connectTo("20");
    }
    bool onLoginScene() {
        // One frame has to run before asking which scene is shown, so that a scene change set off
        // by a message can take hold. Calling this therefore also moves the lobby on by a frame.
        frames(1);
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return false;
        for (engine::Node* c : scene->getChildren()) {
            if (dynamic_cast<KxMobileLoginScene*>(c)) return true;
        }
        return false;
    }
};

TEST_F(ReceiveTest, TheReceiversTable) {
    enum Situation { Idle, Matching, Connected };
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The same character in two encodings: above as one four-byte UTF-8 sequence, here as the two
    // halves of its UTF-16 surrogate pair with three bytes each. A received name arrives in the
    // first form and is stored in the second.
    const std::string javaEmoji = "\xED\xA0\xBD\xED\xB8\x80";
    const struct {
        const char* name;
        Situation from;
        std::string message;
        std::function<void(ReceiveTest&, KxMatchScene*)> check;
    } rows[] = {
        {"mask 5 reads as 1", Connected, "{\"cleartype\":6,\"masktype\":5}",
         [](ReceiveTest&, KxMatchScene* l) {
             // 5 gives 1, its low two bits, and a mask other than 0 shows the layer.
             EXPECT_EQ(KxClearData::instance()->getPeerMask(), 1);
             EXPECT_TRUE(Peek::peerMaskLayer(l)->isVisible());
         }},
        {"mask -1 reads as 3", Connected, "{\"cleartype\":6,\"masktype\":-1}",
         [](ReceiveTest&, KxMatchScene*) { EXPECT_EQ(KxClearData::instance()->getPeerMask(), 3); }},
        {"mask 0 hides the mask", Connected, "{\"cleartype\":6,\"masktype\":0}",
         [](ReceiveTest&, KxMatchScene* l) {
             EXPECT_EQ(KxClearData::instance()->getPeerMask(), 0);
             EXPECT_FALSE(Peek::peerMaskLayer(l)->isVisible());
         }},
        {"mask without an opponent", Matching, "{\"cleartype\":6,\"masktype\":2}",
         [](ReceiveTest&, KxMatchScene*) { EXPECT_EQ(KxClearData::instance()->getPeerMask(), 0); }},
        {"profile while idle", Idle, "{\"cleartype\":7,\"userName\":\"Ann\"}",
         [](ReceiveTest&, KxMatchScene*) {
             // A profile is taken from matching on, before the connection is up, but not while
             // idle.
             EXPECT_EQ(KxUserAddressData::getInstance()->getPeerAddress().userName, "");
         }},
        {"profile while matching", Matching,
         "{\"cleartype\":7,\"userName\":\"Ann " + emoji + "\",\"userlat\":1.5,\"userlon\":2.0}",
         [javaEmoji](ReceiveTest&, KxMatchScene*) {
             const KxUserAddress& card = KxUserAddressData::getInstance()->getPeerAddress();
             EXPECT_EQ(card.userName, "Ann " + javaEmoji);
             EXPECT_EQ(card.latitude, 1.5);
             EXPECT_EQ(card.longitude, 2.0);
         }},
        {"stats while idle", Idle, "{\"cleartype\":9,\"userGold\":120}",
         [](ReceiveTest&, KxMatchScene*) { EXPECT_EQ(KxUserData::getInstance()->getPeerInfo().gold, 0); }},
        {"stats while connected", Connected,
         "{\"cleartype\":9,\"userGold\":120,\"userWin\":7,\"userLevel\":3,\"userWinCommbo\":2,\"userLevelExp\":10,"
         "\"userLevelCurExp\":4}",
         [](ReceiveTest&, KxMatchScene* l) {
             // The message names differ from the fields they fill: userWinCommbo goes to
             // curStraight, userLevelExp to nextLevelExperience and userLevelCurExp to
             // nextLevelNeeded. The labels for gold, wins and level have to follow as well.
             const KxUserInfo& peer = KxUserData::getInstance()->getPeerInfo();
             EXPECT_EQ(peer.gold, 120);
             EXPECT_EQ(peer.curStraight, 2);
             EXPECT_EQ(peer.nextLevelExperience, 10);
             EXPECT_EQ(peer.nextLevelNeeded, 4);
             EXPECT_EQ(Peek::peerGold(l)->getString(), "120");
             EXPECT_EQ(Peek::peerWin(l)->getString(), "7");
             EXPECT_EQ(Peek::peerLevel(l)->getString(), "3");
         }},
        {"report kind as text", Connected, "{\"cleartype\":\"5\"}",
         [](ReceiveTest& t, KxMatchScene* l) {
             // The kind as text counts as no kind, so the lobby keeps its scene and stays at
             // status 2, the connected state.
             EXPECT_FALSE(t.onLoginScene());
             EXPECT_EQ(Peek::status(l), 2);
         }},
        {"not json", Connected, "{cleartype:5", [](ReceiveTest& t, KxMatchScene*) { EXPECT_FALSE(t.onLoginScene()); }},
        {"report while idle", Idle, "{\"cleartype\":5}",
         [](ReceiveTest& t, KxMatchScene*) {
             // With no opponent there is nothing to hang up, but a report still leads to the
             // log-in scene, as it does in the other two situations.
             EXPECT_FALSE(t.bridge->has("gameHangup"));
             EXPECT_TRUE(t.onLoginScene());
         }},
        {"report while matching", Matching, "{\"cleartype\":5}",
         [](ReceiveTest& t, KxMatchScene*) { EXPECT_TRUE(t.onLoginScene()); }},
        {"report while connected", Connected, "{\"cleartype\":5}",
         [](ReceiveTest& t, KxMatchScene*) {
             // 20 is the id given to connectTo, so the hang-up names the connected peer, which is
             // then dropped.
             EXPECT_TRUE(t.bridge->has("gameHangup 20"));
             EXPECT_FALSE(t.module->hasPeer());
             EXPECT_TRUE(t.onLoginScene());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        showLobby();
        if (row.from != Idle) matching();
        if (row.from == Connected) connectTo("20");
        // Calls made while getting into the situation are thrown away here, so a check sees only
        // what the message caused.
        bridge->take();
        receive(row.message);
        row.check(*this, lobby);
        // Running TearDown and SetUp by hand gives the next row a fresh fixture. The last SetUp is
        // matched by the TearDown that the test framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(ReceiveTest, OtherKindsChangeNothing) {
    showLobby();
    connected();
    bridge->take();
    for (int kind : {2, 3, 4, 8, 11, 12, 13, 14}) {
        // The text carries masktype and userGold with every kind, so a reaction that read the
        // members without checking the kind would change the mask or the gold. The 40 frames
        // afterwards leave time for a delayed one.
        receive("{\"cleartype\":" + std::to_string(kind) + ",\"masktype\":2,\"userGold\":9}");
    }
    frames(40);
    EXPECT_EQ(Peek::status(lobby), 2);
    EXPECT_EQ(KxClearData::instance()->getPeerMask(), 0);
    EXPECT_EQ(KxUserData::getInstance()->getPeerInfo().gold, 0);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(engine::Director::instance().getRunningScene(), lobby->getScene());
}

TEST_F(ReceiveTest, OnConnectionTheLobbySendsMaskStatsAndProfileInThisOrder) {
    // The mask and the name are set before the connection, since that is when they go out: the
    // mask in the message of kind 6, the name in the one of kind 7.
    KxClearData::instance()->setMask(2);
    KxUserAddressData::getInstance()->getSelfAddress().userName = "Me";
    showLobby();
    matching();
    connectTo("20");
    const auto sent = takeSent();
    ASSERT_EQ(kinds(sent), (std::vector<std::int64_t>{6, 9, 7}));
    EXPECT_EQ(engine::Json::parse(sent[0])["masktype"].asInt(), 2);
    EXPECT_EQ(engine::Json::parse(sent[2])["userName"].asString(), "Me");
}

}  // namespace
}  // namespace lobbytest
