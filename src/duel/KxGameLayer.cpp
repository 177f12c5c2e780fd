/*
 * The layer sits between the duel controller and the core module. Controller reports become JSON
 * messages that send passes on only in an online game, and peer messages are parsed and dispatched
 * by their cleartype. It registers as the module's listener when the enter transition ends, just
 * before the duel starts, and withdraws when the exit begins. All ways out go through toNewLobby
 * or toLoginScene, which share mLeaving so that only the first one replaces the scene.
 */
#include "src/duel/KxGameLayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/data/Json.h"
#include "engine/data/Value.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxRecordMgr.h"
#include "src/duel/KxBrindolay.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxMobileLoginScene.h"
#include "src/util/KxNodes.h"

namespace {
constexpr float kControllerY = 176.f;
const engine::Size kBackSize(150.f, 80.f);

// A received integer member, kept within int's range.
int intMember(const engine::Value& message, const char* key) {
    // Clamping comes before the narrowing cast, so a received 3000000000 becomes 2147483647
    // instead of wrapping to a negative number.
    return static_cast<int>(std::clamp<std::int64_t>(message[key].asInt(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Builds an object with the cleartype and the given integers: duelStatusMessage(2, 30) yields
// cleartype 11, distace 2 and hearts 30. The keys, spelling included, must match those
// onPeerMessage reads.
std::string message(int cleartype, std::initializer_list<std::pair<const char*, int>> members) {
    engine::Value root = engine::Value::object();
    root.set("cleartype", cleartype);
    for (const auto& [key, value] : members) root.set(key, value);
    return engine::Json::writeIndented(root);
}

// Callback for message boxes whose button needs no further action.
void nothing(int) {}
}  // namespace

engine::Scene* KxGameLayer::createScene(int kind, int ownCharacter, int peerCharacter, KxGameLayer** outLayer) {
    // Cleared first, so the caller never reads a stale pointer when the scene cannot be made. If
    // only the layer fails, the scene is still returned and outLayer stays null.
    if (outLayer) *outLayer = nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    KxGameLayer* layer = create(kind, ownCharacter, peerCharacter);
    if (layer) scene->addChild(layer);
    if (outLayer) *outLayer = layer;
    return scene;
}

KxGameLayer* KxGameLayer::create(int kind, int ownCharacter, int peerCharacter) {
    return engine::createAutoreleased<KxGameLayer>(kind, ownCharacter, peerCharacter);
}

bool KxGameLayer::init(int kind, int ownCharacter, int peerCharacter) {
    if (!Layer::init()) return false;
    engine::Sprite* background = kxSprite("nk_bg.png", engine::Size(640.f, 1136.f));
    const engine::Size size = background->getContentSize();
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    mPlayerType = kind;
    // Stored before the controller is created, because the board's input layer reads this height
    // in its own init and subtracts it from each touch.
    KxClearData::instance()->setGameLayerPos(static_cast<int>(kControllerY));
    mBrindolay = KxBrindolay::create();
    if (!mBrindolay) return false;
    mBrindolay->setPositionY(kControllerY);
    mBrindolay->setSelfNotify(this, static_cast<KxBrindolay::StatusNotify>(&KxGameLayer::brindolaySelfNotify),
                              static_cast<KxBrindolay::CommandNotify>(&KxGameLayer::brindolayCommond));
    addChild(mBrindolay);
    mDialogOpen = false;
    mBackMenu = nullptr;
    // With a peer connected there is no back button at first; onPeerQuit adds it later.
    if (!PindrokeModule::getInstance()->hasPeer()) createBackMenu();
    mSelfCharacter = ownCharacter;
    mPeerCharacter = peerCharacter;
    return true;
}

void KxGameLayer::setBackInvisible() {
    if (mBackMenu) mBackMenu->setVisible(false);
}

void KxGameLayer::createBackMenu() {
    if (mBackMenu) return;
    engine::MenuItem* back =
        kxButton(KxLocalize::locPictureFile("youxi_tuichu"), KxLocalize::locPictureFile("youxi_tuichu_hui"), "",
                 kBackSize, [this](engine::Ref* sender) { backMenuPressed(sender); });
    back->setPosition(100, 1080);
    mBackMenu = engine::Menu::create({back});
    mBackMenu->setPosition(0, 0);
    addChild(mBackMenu);
}

void KxGameLayer::onEnterTransitionDidFinish() {
    PindrokeModule* module = PindrokeModule::getInstance();
    // Registered before startGame, so peer messages have a receiver from the duel's first moment.
    module->setGameServerLiserner(this);
    Layer::onEnterTransitionDidFinish();
    module->gaScreen("消除游戏界面");
    mBrindolay->startGame(mPlayerType, mSelfCharacter, mPeerCharacter);
    // The peer left in the lobby's last moments: the player is told at once.
    if (mPlayerType == 1 && !module->hasPeer()) onPeerQuit();
}

void KxGameLayer::onExitTransitionDidStart() {
    PindrokeModule* module = PindrokeModule::getInstance();
    // Another listener may have registered meanwhile, and it must not be removed by this layer's
    // exit.
    if (module->getGameServerLiserner() == this) module->setGameServerLiserner(nullptr);
    // The running effects are stopped before the closing sound starts; in the reverse order it
    // would be cut off too.
    KxAudioEngine::getInstance()->stopAllEffect();
    KxAudioEngine::getInstance()->playEffect("close_game_layer.mp3", 0);
    Layer::onExitTransitionDidStart();
}

// ---------------------------------------------------------------- to the peer

std::string KxGameLayer::duelStatusMessage(int kind, int hearts) {
    return message(kPeerDuelStatus, {{"distace", kind}, {"hearts", hearts}});
}
std::string KxGameLayer::duelResultMessage(int win) { return message(kPeerDuelResult, {{"win", win}}); }
std::string KxGameLayer::skillUsedMessage() { return message(kPeerSkillUsed, {}); }

void KxGameLayer::send(const std::string& text) {
    // Practice and recorded duels report through the same path, and their messages are dropped
    // here. The same happens after onPeerQuit has cleared the online flag.
    if (KxClearData::instance()->getOnlineGame()) PindrokeModule::getInstance()->sendGameServerMsgToPeer(text);
}

void KxGameLayer::brindolaySelfNotify(int kind, int value) { send(duelStatusMessage(kind, value)); }

void KxGameLayer::brindolayCommond(int code, void* data) {
    switch (code) {
        case KxBrindolay::kCommandQuit:
            toNewLobby();
            break;
        case KxBrindolay::kCommandResult:
            // For this command data points to an int holding the result, which is read during the
            // call; with null nothing is sent.
            if (data) send(duelResultMessage(*static_cast<int*>(data)));
            break;
        case KxBrindolay::kCommandSkill:
            send(skillUsedMessage());
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- from the peer

void KxGameLayer::onPeerMessage(const std::string& text) {
    const engine::Value root = engine::Json::parse(text);
    switch (root["cleartype"].asInt()) {
        case kPeerDuelStatus:
            mBrindolay->otherStatusNotify(intMember(root, "distace"), intMember(root, "hearts"));
            break;
        case kPeerDuelResult:
            mBrindolay->onPeerResult(intMember(root, "win"));
            break;
        case kPeerSkillUsed:
            mBrindolay->otherSkillUsedNotify();
            break;
        case kPeerReport: {
            KxClearData* data = KxClearData::instance();
            PindrokeModule* module = PindrokeModule::getInstance();
            // The connection and media are released only for an online game, while the log-out and
            // the move to the log-in scene happen in either case.
            if (data->getOnlineGame()) {
                module->disconnectPeer();
                module->mediaRelease();
            }
            module->userLoginout();
            toLoginScene("beReport", true);
            break;
        }
        case kPeerMask:
            // The mask is ignored once the peer has gone. The unsigned cast keeps the remainder
            // within 0..3 even for negative input: -1 becomes 4294967295, which gives 3.
            if (PindrokeModule::getInstance()->hasPeer())
                KxClearData::instance()->setPeerMask(
                    static_cast<int>(static_cast<std::uint32_t>(root["masktype"].asInt()) % 4u));
            break;
        default:
            break;
    }
}

void KxGameLayer::onPeerQuit() {
    // Reached from the module and also from onEnterTransitionDidFinish, so the flag keeps the
    // notice from appearing twice. The scene is not left here: the player gets the back button
    // instead.
    if (mPeerGone) return;
    mPeerGone = true;
    KxMessageBox::showMessage(this, KxLocalize::locString("disconnectTip"), false, nothing, nullptr, nullptr, nullptr,
                              nullptr, false);
    KxClearData::instance()->setOnlineGame(false);
    createBackMenu();
}

void KxGameLayer::onServerKick() {
    PindrokeModule* module = PindrokeModule::getInstance();
    module->disconnectPeer();
    module->mediaRelease();
    module->userLoginout();
    toLoginScene("kickTip", false);
}

// ---------------------------------------------------------------- leaving

void KxGameLayer::toNewLobby() {
    if (mLeaving) return;
    mLeaving = true;
    engine::Director::instance().replaceScene(KxMatchScene::createScene());
}

void KxGameLayer::toLoginScene(const std::string& textKey, bool longBox) {
    if (mLeaving) return;
    mLeaving = true;
    // No result is applied: the record the lobby made for this duel goes too.
    KxRecordMgr::getInstance()->setCurrentRecord(nullptr);
    // The message box is attached to the new scene, since this layer's own scene is being replaced
    // and would take the box with it. longBox also decides about the user data: a kick (false)
    // clears it, a report (true) keeps it.
    engine::Scene* login = KxMobileLoginScene::createScene(false);
    engine::Director::instance().replaceScene(login);
    if (!longBox) KxClearData::instance()->clearUserData();
    const std::string& text = KxLocalize::locString(textKey);
    if (longBox)
        KxMessageBox::showMessage1(login, text, false, nothing, nullptr, nullptr, nullptr, nullptr, false);
    else
        KxMessageBox::showMessage(login, text, false, nothing, nullptr, nullptr, nullptr, nullptr, false);
}

void KxGameLayer::backMenuPressed(engine::Ref*) {
    // One question at a time: further presses are ignored until the box is answered with something
    // other than confirm. After a confirm the flag stays set while the scene is replaced.
    if (mDialogOpen) return;
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0);
    mDialogOpen = true;
    KxMessageBox::showMessage(
        this, KxLocalize::locString("quitgameTip"), true, [this](int tag) { messageboxCallbackBack(tag); }, nullptr,
        nullptr, nullptr, nullptr, false);
}

void KxGameLayer::messageboxCallbackBack(int tag) {
    if (tag != KxMessageBox::kConfirmTag) {
        mDialogOpen = false;
        return;
    }
    // Quitting by the button discards the current record before leaving, whereas the controller's
    // quit command goes to the lobby without touching it.
    KxRecordMgr::getInstance()->setCurrentRecord(nullptr);
    toNewLobby();
}
