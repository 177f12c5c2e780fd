/*
 * Drives the shop side of the game from a running lobby and prints each step with the player's
 * totals. ShopRun::run() fixes the order: find or make a free lobby, buy a character, buy goods,
 * choose the character, take a lucky box, reload the player from the server, read the history. The
 * steps share lobby_, shop_ and boughtId_, so the purchase has to come before the goods and the
 * choice. Dialog handlers are called directly, and frames run between the calls until the dialog
 * or the server has answered or the time is up.
 */
#include "host/HeadlessShop.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HeadlessLogin.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxRecordMgr.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/screens/KxMessageBox.h"
#include "src/shop/KxChooseLayer.h"
#include "src/shop/KxGameRecordDetail.h"
#include "src/shop/KxGameRecordLayer.h"
#include "src/shop/KxRandomRewardsLayer.h"
#include "src/shop/KxShopLayer.h"

namespace host {

namespace {

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// One text for the log and for reload(), which compares it as a whole, for example "coins 90,
// match cards 0, power 5, characters [1,3]".
std::string totals() {
    const KxUserInfo& info = KxUserData::getInstance()->getUserInfo();
    std::string roles;
    for (int id : info.roles) roles += (roles.empty() ? "" : ",") + std::to_string(id);
    return "coins " + std::to_string(info.gold) + ", match cards " + std::to_string(info.matchCard) + ", power " +
           std::to_string(KxClearData::instance()->getPower()) + ", characters [" + roles + "]";
}

const char* kindName(int kind) {
    switch (kind) {
        case kRewardCoins:
            return "coins";
        case kRewardPower:
            return "power";
        case kRewardPet:
            return "character";
        default:
            return "none";
    }
}

// Opens a dialog as the lobby's button does, so that the lobby acts on its
// closing; a lobby without that button gets the dialog added the same way.
template <class Dialog, class Lobby>
Dialog* openFromLobby(Lobby* lobby) {
    // The requires tests depend on Lobby, so a lobby type without the button's method falls to the
    // last branch instead of failing to compile.
    if constexpr (std::is_same_v<Dialog, KxShopLayer> && requires { lobby->menuShopPressed(nullptr); }) {
        lobby->menuShopPressed(nullptr);
    } else if constexpr (std::is_same_v<Dialog, KxChooseLayer> && requires { lobby->menuChoosePressed(nullptr); }) {
        lobby->menuChoosePressed(nullptr);
    } else {
        Dialog* dialog = Dialog::create();
        dialog->setMatchScene(lobby);
        if constexpr (std::is_same_v<Dialog, KxShopLayer>) dialog->setTag(KxMatchScene::kShopTag);
        lobby->addChild(dialog, KxMatchScene::kDialogZOrder);
        return dialog;
    }
    // The dialog that the button opened is searched among the lobby's direct children; null means
    // that none was opened.
    for (engine::Node* child : lobby->getChildren())
        if (auto* dialog = dynamic_cast<Dialog*>(child)) return dialog;
    return nullptr;
}

class ShopRun {
public:
    ShopRun(PindrokeApplication& app, const ShopOptions& options) : app_(app), timeout_(options.timeoutSeconds) {}

    // Returns 0 when the character was bought and the reloaded totals agree; a failure in goods,
    // chooser, lucky box or history leaves the status alone.
    int run() {
        // The lobby the log-in put up, else a new one; a first run's tutorial
        // keeps the lobby busy, so the phone counts it as seen and starts again.
        lobby_ = runningLobby();
        if (lobby_ && lobby_->isBusy()) {
            say("shop: the lobby is busy (first-run tutorial): a new lobby with the tutorial seen");
            KxClearData::instance()->setIsCourseShow(true);
            // Null makes the next branch build a lobby, after the flag above is set so that the
            // new one can see it.
            lobby_ = nullptr;
        }
        if (!lobby_) {
            engine::Director::instance().replaceScene(KxMatchScene::createScene());
            // The new scene needs frames to become the running one before its lobby can be found.
            wait(0.1);
            lobby_ = runningLobby();
        }
        // Its entry (music, daily power, a first-run tutorial) settles first.
        wait(1.0);
        if (!lobby_) {
            say("shop: no lobby");
            return 1;
        }
        say("shop: before: " + totals());
        const bool bought = buyCharacter();
        // Runs even after a failed purchase, since it also closes the shop that buyCharacter()
        // left open.
        buyGoods();
        choose();
        luckyBox();
        const bool agreed = reload();
        history();
        return bought && agreed ? 0 : 1;
    }

private:
    static KxMatchScene* runningLobby() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* lobby = dynamic_cast<KxMatchScene*>(child)) return lobby;
        return nullptr;
    }
    void wait(double seconds) {
        // The condition is never met, so frames keep running for the whole time.
        runFramesUntil(app_, seconds, [] { return false; });
    }
    bool until(const std::function<bool()>& done) { return runFramesUntil(app_, timeout_, done); }

    bool buyCharacter() {
        engine::RefPtr<KxShopLayer> shop(openFromLobby<KxShopLayer>(lobby_));
        if (!shop) {
            say("shop: the lobby did not open the shop");
            return false;
        }
        // Set before the purchase is tried, so buyGoods() can go on and close the shop whichever
        // way this method returns below.
        shop_ = shop.get();
        wait(0.6);
        const int coins = KxUserData::getInstance()->getUserInfo().gold;
        std::string offered;
        for (KxShopTab1Item* item : shop->getItems()) {
            offered += " " + std::to_string(item->petId) + "(" + std::to_string(item->price) + ")";
        }
        say("shop: characters offered:" + offered);
        // Items and coin buttons are paired by index, and the first of each is used. A price equal
        // to the coins still passes, so 100 coins buy an item for 100.
        if (shop->getItems().empty() || shop->getCoinButtons().empty() || shop->getItems()[0]->price > coins) {
            say("shop: nothing affordable for " + std::to_string(coins) + " coins");
            return false;
        }
        const int id = shop->getItems()[0]->petId;
        shop->tab1CoinPressed(shop->getCoinButtons()[0]);
        shop->messageboxCallbackComfirmBuy(KxMessageBox::kConfirmTag);
        // The end of the busy state means that an answer came, not that it was yes; hasBought()
        // decides that.
        if (!until([&] { return !shop->isBusy(); })) {
            say("shop: no answer to the purchase");
            return false;
        }
        say(std::string("shop: character ") + std::to_string(id) + (shop->hasBought() ? " bought" : " not bought") +
            ": " + totals());
        // choose() looks this id up; 0 stands for no purchase.
        boughtId_ = shop->hasBought() ? id : 0;
        return shop->hasBought();
    }

    void buyGoods() {
        KxShopLayer* shop = shop_;
        if (!shop) return;
        const int coins = KxUserData::getInstance()->getUserInfo().gold;
        shop->menuTabPressed(shop->getTab2Button());
        // The top row: 1 power for 10 coins.
        shop->userPaidPressed(KxShopLayer::kGoodsRows - 1);
        // The coins read before the press are the baseline: a change in either direction counts as
        // bought, no change by the time limit as not bought.
        const bool changed = until([&] { return KxUserData::getInstance()->getUserInfo().gold != coins; });
        say(std::string("shop: goods ") + (changed ? "bought" : "not bought") + ": " + totals());
        // Closing takes the shop out of the lobby; this reference keeps it alive so that
        // getParent() can still be asked.
        engine::RefPtr<KxShopLayer> held(shop);
        shop->menuQuitPressed(nullptr);
        until([&] { return held->getParent() == nullptr; });
        say("shop: closed");
    }

    void choose() {
        engine::RefPtr<KxChooseLayer> chooser(openFromLobby<KxChooseLayer>(lobby_));
        if (!chooser) {
            say("chooser: the lobby did not open the chooser");
            return;
        }
        wait(0.6);
        const auto& items = chooser->getItems();
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (items[k]->petId != boughtId_) continue;
            // The chooser shows kSlots items at a time. Were kSlots 4, item 5 would need one press
            // of the right arrow and then slot 5 % 4 = 1.
            if (k >= static_cast<std::size_t>(KxChooseLayer::kSlots)) chooser->characterArrowRPressed(nullptr);
            chooser->changeCharacterSelection(0, static_cast<int>(k % KxChooseLayer::kSlots));
        }
        say("chooser: " + std::to_string(items.size()) + " characters, chosen " +
            std::to_string(chooser->getSelectedPetId()));
        // Confirms the present choice even when no item matched.
        chooser->menuOkPressed(nullptr);
        until([&] { return chooser->getParent() == nullptr; });
        say("chooser: stored character " + std::to_string(KxClearData::instance()->getPetSelectId()));
    }

    void luckyBox() {
        // The reference keeps the box, and the reward read from it, valid until after it has
        // closed.
        engine::RefPtr<KxRandomRewardsLayer> box(KxRandomRewardsLayer::create());
        lobby_->addChild(box.get(), KxMatchScene::kDialogZOrder);
        box->setMatchScene(lobby_);
        wait(0.4);
        const KxReward& reward = box->getReward();
        say(std::string("lucky box: ") + kindName(reward.kind) + " x" + std::to_string(reward.amount) +
            (reward.kind == kRewardPet ? " character " + std::to_string(reward.pet.id) : "") +
            (reward.adOffer ? ", with an advertisement" : ""));
        // Called with or without an advertisement offer; the box leaving the lobby marks the end
        // of this step.
        box->menuViewAdPressed(nullptr);
        until([&] { return box->getParent() == nullptr; });
        // A character grant is answered by the server.
        wait(1.0);
        say("lucky box: taken: " + totals());
    }

    bool reload() {
        const std::string shown = totals();
        // A marker for no reply yet; the callback overwrites it with the result.
        int result = -100;
        KxUserData::getInstance()->getUserData(PindrokeModule::getInstance()->getUid(), [&](int r) { result = r; });
        if (!until([&] { return result != -100; })) {
            say("server: no player reply");
            return false;
        }
        // Read again after the reply, while shown holds the totals from before the request. With
        // 90 coins shown and 100 here, both texts are printed and the method returns false, even
        // for result 0.
        const std::string server = totals();
        say("server: player reply " + std::to_string(result) + ": " + server);
        say(server == shown ? "server: the totals agree" : "server: the totals differ from " + shown);
        return result == 0 && server == shown;
    }

    void history() {
        engine::RefPtr<KxGameRecordLayer> list(KxGameRecordLayer::create());
        lobby_->addChild(list.get(), KxMatchScene::kDialogZOrder);
        wait(0.5);
        const KxGameRecordArray& records = list->getRecords();
        say("history: " + std::to_string(records.size()) + " games");
        for (const auto& r : records) {
            say("history: " + r->nickName + " | " + r->lac + " " + r->distance + " | " +
                KxRecordCell::dateText(r->date) + " | result " + std::to_string(r->isWin) +
                (r->isWin == 2 ? " (won)" : ""));
        }
        if (!records.empty()) {
            list->tableCellTouched(list->getTableView(), list->getTableView()->cellAtIndex(0));
            wait(0.2);
            // The touch on the first cell puts the detail among the list's children, where it is
            // found by its type.
            for (engine::Node* child : list->getChildren()) {
                auto* detail = dynamic_cast<KxGameRecordDetail*>(child);
                if (!detail) continue;
                say("history: detail of " + detail->getRecord()->nickName + ", score " + detail->getScore());
                const std::string path =
                    PindrokeModule::getInstance()->getShotPathWithName(KxGameRecordDetail::kShareFile);
                detail->shareMenuPressed(nullptr);
                wait(0.5);
                // An empty path is ruled out first, so the file check is not asked about it.
                const bool written = !path.empty() && engine::FileUtils::instance().isFileExist(path);
                say(written ? "history: shared picture " + path : "history: no shared picture (path \"" + path + "\")");
            }
        }
        list->quitLayer();
        wait(0.1);
        say("history: closed");
    }

    PindrokeApplication& app_;
    double timeout_;
    KxMatchScene* lobby_ = nullptr;
    KxShopLayer* shop_ = nullptr;
    int boughtId_ = 0;
};

}  // namespace

int runShop(PindrokeApplication& app, const ShopOptions& options) { return ShopRun(app, options).run(); }

}  // namespace host
