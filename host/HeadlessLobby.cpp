#include "host/HeadlessLobby.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "engine/base/Ref.h"
#include "engine/nodes/SceneDump.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItem.h"
#include "host/HeadlessLogin.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMatchSettingLayer.h"
#include "src/lobby/KxMenuItemToggle.h"
#include "src/util/KxNodes.h"

namespace host {

namespace {

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// The lobby as the phone reads it off the screen.
class LobbyView : public KxMatchScene {
public:
    engine::MenuItem* button(const std::string& name) {
        const std::map<std::string, engine::MenuItem*> items = {
            {"random", mRandomToggle},       {"friend", mFriendToggle},    {"start", mStartButton},
            {"luckybox", mLuckyBoxButton},   {"settings", mConfigButton},  {"matchsetting", mMatchSettingButton},
            {"bulletin", mShareButton},      {"report", mReportButton},    {"shop", parentItem(mShopNewBadge)},
            {"mask", itemAt(58, 972)},       {"chooser", itemAt(450, 60)}, {"records", itemAt(330, 60)},
            {"powerhelp", itemAt(145, 510)},
        };
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second;
    }

    void describe() {
        const KxUser& self = PindrokeModule::getInstance()->getSelf();
        say("lobby: own card " + mSelfNameLabel->getString() + " (user " + self.userId + "), coins " +
            mSelfGoldLabel->getString());
        say(std::string("lobby: power ") + (mPowerLabel ? mPowerLabel->getString() : "unlimited"));
        for (const std::string& name : lobbyButtonNames()) {
            engine::MenuItem* item = button(name);
            if (!item) continue;
            say("lobby: button " + name + " " + face(item) + (item->isEnabled() ? " enabled" : " disabled") +
                (item->isVisible() ? "" : " hidden"));
        }
        say("lobby: lucky box " + luckyBox());
        say(PindrokeModule::getInstance()->hasPeer() ? "lobby: opponent " + mPeerNameLabel->getString()
                                                     : std::string("lobby: no opponent"));
    }

    std::string luckyBox() const {
        if (mLuckyBoxButton->isEnabled()) return "ready";
        if (mLuckyBoxTimeBg->isVisible()) return "countdown " + mLuckyBoxTimeLabel->getString();
        return "waiting for its first status";
    }
    bool asking() const { return mTimeRequest != nullptr; }
    int mask() const { return KxClearData::instance()->getMask(); }

    // Closes what a press opened the way that dialog closes itself.
    void close(engine::Node* dialog) {
        const std::string kind = dialog->getDescriptionKind();
        if (dialog->getTag() == kPowerHelpTag) return onPowerLayerTouchesBegan({}, nullptr);
        if (dialog->getTag() == kDailyGiftTag) return menuDailyEventPressed(nullptr);
        if (kind == "MatchSettingLayer") return static_cast<KxMatchSettingLayer*>(dialog)->menuClosePressed(nullptr);
        if (kind == "ShopLayer") {
            shopLayerQuit(false);
        } else if (kind == "ChooseLayer") {
            chooseLayerQuit(mSelfCharacter);
        } else if (kind == "ConfigLayer") {
            setConfigLayer(nullptr);
            topLayerQuit();
        } else if (kind == "ReportLayer") {
            reportLayerQuit(-1, "");
        } else if (kind == "CourseLayer") {
            courseLayerQuit();
        } else if (kind == "ClausePromptLayer") {
            ClausePromptLayerQuit(false);
        }
        if (dialog->getParent()) dialog->removeFromParentAndCleanup(true);
    }

private:
    static engine::MenuItem* parentItem(engine::Node* node) {
        return node ? dynamic_cast<engine::MenuItem*>(node->getParent()) : nullptr;
    }
    engine::MenuItem* itemAt(float x, float y) {
        for (engine::Node* child : getChildren()) {
            for (engine::Node* item : child->getChildren()) {
                auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
                if (menuItem && menuItem->getPosition() == engine::Vec2(x, y)) return menuItem;
            }
        }
        return nullptr;
    }
    static std::string face(engine::MenuItem* item) {
        std::string index;
        if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) {
            index = "face " + std::to_string(toggle->getSelectedIndex()) + " ";
            item = toggle->getSelectedItem();
        }
        auto* sprite = dynamic_cast<engine::MenuItemSprite*>(item);
        auto* picture = sprite ? dynamic_cast<engine::Sprite*>(sprite->getNormalImage()) : nullptr;
        if (!picture) return index + "(no picture)";
        const std::string& name = picture->getTexture() ? picture->getPictureName() : picture->getName();
        return index + name + (picture->getTexture() ? "" : " (missing)");
    }
};

// The lobby's children that a press added.
std::vector<engine::Node*> added(engine::Node* lobby, const std::set<engine::Node*>& before) {
    std::vector<engine::Node*> out;
    for (engine::Node* child : lobby->getChildren())
        if (!before.count(child)) out.push_back(child);
    return out;
}

std::string kindOf(engine::Node* node) {
    std::string kind = node->getDescriptionKind();
    if (node->getTag() == KxMatchScene::kPowerHelpTag) kind = "power help";
    if (node->getTag() == KxMatchScene::kDailyGiftTag) kind = "daily gift";
    if (kind == "MessageBox") {
        for (engine::Node* child : node->getChildren()) {
            for (engine::Node* inner : child->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(inner))
                    return "MessageBox \"" + label->getString() + "\"";
            }
        }
    }
    return kind;
}

}  // namespace

const std::vector<std::string>& lobbyButtonNames() {
    static const std::vector<std::string> names = {"random",   "friend", "start",    "mask",         "luckybox",
                                                   "settings", "shop",   "chooser",  "matchsetting", "bulletin",
                                                   "records",  "report", "powerhelp"};
    return names;
}

int runLobby(PindrokeApplication& app, const LobbyOptions& options) {
    engine::Scene* scene = engine::Scene::create();
    LobbyView* lobby = engine::createAutoreleased<LobbyView>();
    if (!lobby) return 1;
    engine::RefPtr<LobbyView> keep(lobby);
    scene->addChild(lobby);
    engine::Director::instance().replaceScene(scene);
    PindrokeModule* module = PindrokeModule::getInstance();
    if (!runFramesUntil(app, options.timeoutSeconds, [&] { return module->getGameServerLiserner() == lobby; })) {
        say("lobby: not shown");
        return 1;
    }
    say("lobby: shown");
    // The lucky box's first status comes a second after entry.
    runFramesUntil(app, 1.2, [] { return false; });
    lobby->describe();
    // What opened on entry (tutorial, daily gift) closes first.
    for (engine::Node* child : std::vector<engine::Node*>(lobby->getChildren())) {
        if (child->getLocalZOrder() == KxMatchScene::kDialogZOrder) {
            say("lobby: open on entry: " + kindOf(child));
            lobby->close(child);
        }
    }

    int rc = 0;
    for (const std::string& name : options.presses) {
        engine::MenuItem* item = lobby->button(name);
        if (!item) {
            say("press " + name + ": no such button");
            rc = 1;
            continue;
        }
        std::set<engine::Node*> before(lobby->getChildren().begin(), lobby->getChildren().end());
        const int maskBefore = lobby->mask();
        if (!item->isVisibleInTree() || !item->isEnabled()) {
            say("press " + name + ": the button is " + (item->isEnabled() ? "hidden" : "disabled"));
            continue;
        }
        // The named button itself: placeholder pictures of the side buttons may overlap.
        item->activate();
        runFramesUntil(app, 0.3, [] { return false; });
        if (lobby->asking()) {
            say("press " + name + ": asking the server for its time");
            runFramesUntil(app, options.timeoutSeconds, [&] { return !lobby->asking(); });
        }
        std::string opened;
        const std::vector<engine::Node*> dialogs = added(lobby, before);
        for (engine::Node* dialog : dialogs) opened += (opened.empty() ? "" : ", ") + kindOf(dialog);
        std::string line = "press " + name + ": " + (opened.empty() ? "nothing opened" : "opened " + opened);
        if (lobby->mask() != maskBefore) line += ", video mask " + std::to_string(lobby->mask());
        say(line);
        for (engine::Node* dialog : dialogs) lobby->close(dialog);
        runFramesUntil(app, 0.2, [] { return false; });
    }
    lobby->describe();
    if (options.dumpScene) std::fputs(engine::dumpSceneGraph(scene).c_str(), stdout);
    return rc;
}

}  // namespace host
