/*
 * Finds the lobby in the running scene, prints what its nodes show, then activates the requested
 * buttons and names what each one opened. runLobby waits until the lobby is both on screen and the
 * module's listener, and builds one if none comes. A view object looks nodes up by their exact
 * layout position, so its coordinates must follow the lobby's layout. The lobby's children are
 * recorded before each press and compared after it; new ones at dialog height are printed and
 * closed before the next press. Frames advance only inside runFramesUntil, so every wait for the
 * screen goes through it.
 */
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

// Flushed after every line, so a reader on a pipe sees each step as it happens and not when the
// buffer fills.
void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// The lobby that is shown, read off its screen: its nodes are found where the
// layout puts them.
class LobbyView {
public:
    explicit LobbyView(KxMatchScene* lobby) : lobby_(lobby) {}

    // Looks two levels down, through the children of each lobby child, and compares positions for
    // exact equality; a button moved in the layout is no longer found until its entry here moves
    // too. Null stands for an unknown name as well as for an empty place.
    engine::MenuItem* button(const std::string& name) const {
        static const std::map<std::string, engine::Vec2> kPlaces = {
            {"random", {320, 405}},       {"friend", {320, 305}},  {"start", {320, 180}},  {"mask", {58, 972}},
            {"luckybox", {260, 510}},     {"settings", {70, 60}},  {"shop", {570, 60}},    {"chooser", {450, 60}},
            {"matchsetting", {580, 510}}, {"bulletin", {210, 60}}, {"records", {330, 60}}, {"report", {565, 515}},
            {"powerhelp", {145, 510}},
        };
        auto it = kPlaces.find(name);
        if (it == kPlaces.end()) return nullptr;
        for (engine::Node* menu : lobby_->getChildren()) {
            for (engine::Node* item : menu->getChildren()) {
                auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
                if (menuItem && menuItem->getPosition() == it->second) return menuItem;
            }
        }
        return nullptr;
    }

    void describe() const {
        const KxUser& self = PindrokeModule::getInstance()->getSelf();
        // The coin label is searched among the panel's own children, so {206, 88} is relative to
        // the panel and not to the lobby.
        engine::Node* ownPanel = at<engine::Sprite>(lobby_, {160, 1070});
        auto* coins = ownPanel ? at<KxDigitLabel>(ownPanel, {206, 88}) : nullptr;
        say("lobby: own card " + text(at<engine::Label>(lobby_, {100, 958})) + " (user " + self.userId + "), coins " +
            (coins ? coins->getString() : "?"));
        // The absence of a digit label at this place is what gets printed as unlimited power.
        auto* power = at<KxDigitLabel>(lobby_, {100, 510});
        say(std::string("lobby: power ") + (power ? power->getString() : "unlimited"));
        for (const std::string& name : lobbyButtonNames()) {
            engine::MenuItem* item = button(name);
            if (!item) continue;
            say("lobby: button " + name + " " + face(item) + (item->isEnabled() ? " enabled" : " disabled") +
                (item->isVisible() ? "" : " hidden"));
        }
        say("lobby: lucky box " + luckyBox());
        auto* peerName = at<engine::Label>(lobby_, {350, 958});
        say(peerName && peerName->isVisible() ? "lobby: opponent " + peerName->getString()
                                              : std::string("lobby: no opponent"));
    }

    // An enabled box wins over a visible countdown. The countdown text is the first label inside
    // the background sprite; with neither sign the status has not arrived yet.
    std::string luckyBox() const {
        engine::MenuItem* box = button("luckybox");
        auto* timeBg = at<engine::Sprite>(lobby_, {260, 485});
        if (box && box->isEnabled()) return "ready";
        if (timeBg && timeBg->isVisible()) {
            for (engine::Node* child : timeBg->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) return "countdown " + label->getString();
        }
        return "waiting for its first status";
    }
    // The box is hidden while the server's time is asked.
    bool asking() const {
        // A lobby without the box counts as not asking, so a wait on this ends at once instead of
        // running to its time-out.
        engine::MenuItem* box = button("luckybox");
        return box && !box->isVisible();
    }
    int mask() const { return KxClearData::instance()->getMask(); }

    // Closes what a press opened the way that dialog closes itself.
    void close(engine::Node* dialog) {
        const std::string kind = dialog->getDescriptionKind();
        // The two tagged layers and the match settings are closed wholly by their own handlers,
        // hence the early returns. The tags are tested before the kind because these layers are
        // known by tag only.
        if (dialog->getTag() == KxMatchScene::kPowerHelpTag) return lobby_->onPowerLayerTouchesBegan({}, nullptr);
        if (dialog->getTag() == KxMatchScene::kDailyGiftTag) return lobby_->menuDailyEventPressed(nullptr);
        if (kind == "MatchSettingLayer") return static_cast<KxMatchSettingLayer*>(dialog)->menuClosePressed(nullptr);
        if (kind == "ShopLayer") {
            lobby_->shopLayerQuit(false);
        } else if (kind == "ChooseLayer") {
            lobby_->chooseLayerQuit(lobby_->getSelfCharacter());
        } else if (kind == "ConfigLayer") {
            lobby_->setConfigLayer(nullptr);
            lobby_->topLayerQuit();
        } else if (kind == "ReportLayer") {
            lobby_->reportLayerQuit(-1, "");
        } else if (kind == "CourseLayer") {
            lobby_->courseLayerQuit();
        } else if (kind == "ClausePromptLayer") {
            lobby_->ClausePromptLayerQuit(false);
        }
        if (dialog->getParent()) dialog->removeFromParentAndCleanup(true);
    }

private:
    // The first child of the kind at the position.
    template <class T>
    static T* at(engine::Node* parent, const engine::Vec2& position) {
        // Only direct children are looked at, and a node of another type at the same position is
        // passed over. That lets a label and a sprite share one place.
        for (engine::Node* child : parent->getChildren()) {
            auto* node = dynamic_cast<T*>(child);
            if (node && node->getPosition() == position) return node;
        }
        return nullptr;
    }
    static std::string text(const engine::Label* label) { return label ? label->getString() : "?"; }
    // A toggle is replaced by its selected item before the picture is read, and its index is put
    // in front. A toggle on index 1 whose picture did not load gives "face 1 <node name>
    // (missing)".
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

    KxMatchScene* lobby_;
};

// The lobby of the running scene, or null.
KxMatchScene* shownLobby() {
    // Only the scene's direct children are tried; a lobby nested deeper would not be found.
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* lobby = dynamic_cast<KxMatchScene*>(child)) return lobby;
    return nullptr;
}

// The lobby's children that a press added.
std::vector<engine::Node*> added(engine::Node* lobby, const std::set<engine::Node*>& before) {
    // The height filter drops ordinary nodes that the lobby adds by itself between the two looks,
    // such as effects below the dialogs.
    std::vector<engine::Node*> out;
    for (engine::Node* child : lobby->getChildren())
        if (!before.count(child) && child->getLocalZOrder() >= KxMatchScene::kDialogZOrder) out.push_back(child);
    return out;
}

// The tags override the kind, because both tagged layers would otherwise print under a general
// name. A message box is named by its first label two levels down; without such a label the plain
// kind remains.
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

// Fixes the order in which buttons are described. Each name needs an entry in the position table
// of LobbyView::button, or the description leaves it out and a press reports no such button.
const std::vector<std::string>& lobbyButtonNames() {
    static const std::vector<std::string> names = {"random",   "friend", "start",    "mask",         "luckybox",
                                                   "settings", "shop",   "chooser",  "matchsetting", "bulletin",
                                                   "records",  "report", "powerhelp"};
    return names;
}

int runLobby(PindrokeApplication& app, const LobbyOptions& options) {
    PindrokeModule* module = PindrokeModule::getInstance();
    // Being in the scene is not enough: the lobby must also be the module's listener, or the
    // module's reports would not reach it yet.
    auto entered = [module] {
        KxMatchScene* lobby = shownLobby();
        return lobby && module->getGameServerLiserner() == lobby ? lobby : nullptr;
    };
    // The log-in scene shows the lobby; a run that logged in without it builds one.
    if (!runFramesUntil(app, 2.0, [&] { return entered() != nullptr; })) {
        engine::Director::instance().replaceScene(KxMatchScene::createScene());
        if (!runFramesUntil(app, options.timeoutSeconds, [&] { return entered() != nullptr; })) {
            say("lobby: not shown");
            return 1;
        }
    }
    KxMatchScene* lobby = entered();
    // Holds a reference for the whole run, since a press may lead to another scene while the view
    // still uses its raw pointer.
    engine::RefPtr<KxMatchScene> keep(lobby);
    LobbyView view(lobby);
    say("lobby: shown");
    // The lucky box's first status comes a second after entry.
    runFramesUntil(app, 1.2, [] { return false; });
    view.describe();
    // What opened on entry (tutorial, daily gift) closes first.
    for (engine::Node* child : std::vector<engine::Node*>(lobby->getChildren())) {
        if (child->getLocalZOrder() >= KxMatchScene::kDialogZOrder) {
            say("lobby: open on entry: " + kindOf(child));
            view.close(child);
        }
    }

    int rc = 0;
    for (const std::string& name : options.presses) {
        engine::MenuItem* item = view.button(name);
        if (!item) {
            say("press " + name + ": no such button");
            // An unknown name makes the run return 1 at its end, but the remaining presses are
            // still made.
            rc = 1;
            continue;
        }
        // Taken before the press, so that dialogs which were already open are not counted as its
        // result.
        std::set<engine::Node*> before(lobby->getChildren().begin(), lobby->getChildren().end());
        const int maskBefore = view.mask();
        if (!item->isVisibleInTree() || !item->isEnabled()) {
            say("press " + name + ": the button is " + (item->isEnabled() ? "hidden" : "disabled"));
            continue;
        }
        // The named button itself: placeholder pictures of the side buttons may overlap.
        item->activate();
        // Eighteen frames for the handler and its opening actions to add their layer before the
        // children are compared.
        runFramesUntil(app, 0.3, [] { return false; });
        // The lucky box can open its dialog only after the server's answer, so the comparison has
        // to wait until the box is visible again.
        if (view.asking()) {
            say("press " + name + ": asking the server for its time");
            runFramesUntil(app, options.timeoutSeconds, [&] { return !view.asking(); });
        }
        std::string opened;
        const std::vector<engine::Node*> dialogs = added(lobby, before);
        for (engine::Node* dialog : dialogs) opened += (opened.empty() ? "" : ", ") + kindOf(dialog);
        std::string line = "press " + name + ": " + (opened.empty() ? "nothing opened" : "opened " + opened);
        // A press may change the mask without opening a layer; comparing with the value from
        // before the press makes that visible.
        if (view.mask() != maskBefore) line += ", video mask " + std::to_string(view.mask());
        say(line);
        for (engine::Node* dialog : dialogs) view.close(dialog);
        // Twelve frames let the closing take effect, so the next press starts from a settled
        // lobby.
        runFramesUntil(app, 0.2, [] { return false; });
    }
    view.describe();
    if (options.dumpScene) std::fputs(engine::dumpSceneGraph(lobby->getScene()).c_str(), stdout);
    return rc;
}

}  // namespace host
