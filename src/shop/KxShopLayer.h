#pragma once
// The coin shop: a characters tab (the catalogue characters not owned yet that
// cost coins, two at a time) and a goods tab (match cards and power). It slides
// in over a dimming picture and reports to the lobby when it closes.
#include <memory>
#include <string>

#include "engine/scene/RefContainers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "src/shop/KxShopPictures.h"

class KxMatchScene;

namespace engine {
class Label;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// One offered character.
class KxShopTab1Item : public engine::Ref {
public:
    static KxShopTab1Item* create() { return engine::createAutoreleased<KxShopTab1Item>(); }
    bool init() { return true; }

    std::string name;     // localized name
    std::string picture;  // small picture file
    int price = 0;        // coins, above 0
    int petId = 0;
};

class KxShopLayer : public engine::Layer, public engine::TableViewDelegate, public engine::TableViewDataSource {
public:
    static constexpr float kSwipeDistance = 20.0f;
    static constexpr int kSlotCount = 2;
    static constexpr int kGoodsRows = 4;

    static KxShopLayer* create();
    ~KxShopLayer() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override { return kGoodsRows; }

    KxMatchScene* getMatchScene() const { return mMatchScene; }
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }

    // Redraws the coins and refreshes the characters tab.
    void updateCoins();

    // Buttons (sender: the pressed item, or null when called directly).
    void menuTabPressed(engine::Ref* sender);
    void menuQuitPressed(engine::Ref* sender);
    void tab1ArrowLPressed(engine::Ref* sender);
    void tab1ArrowRPressed(engine::Ref* sender);
    void tab1CoinPressed(engine::Ref* sender);
    void watchAdsMenuPressed(engine::Ref* sender);

    // Characters tab.
    void initTab1Data();
    void initTab1Layer();
    void loadTab1CurData();
    void showTab1Layer();
    void setTab1TouchEnable(bool on);
    // Goods tab.
    void showTab2Layer();
    void initTab2Layer();
    void userPaidPressed(int row);
    void resetBuy() { mCanBuy = true; }

    // Callbacks: the confirmation box and the purchase answer.
    void messageboxCallbackComfirmBuy(int tag);
    void buyResult(int result);

    // The action text of a purchase's analytics event.
    static std::string purchaseAction(int petId);

    // State, for the lobby and tests.
    bool isBusy() const { return mBusy; }
    bool isClosing() const { return mClosing; }
    bool hasBought() const { return mBought; }
    int getPage() const { return mPage; }
    const engine::RefVector<KxShopTab1Item>& getItems() const { return mItems; }
    engine::Node* getPanel() const { return mPanel; }
    engine::Layer* getTab1Layer() const { return mTab1Layer; }
    engine::Layer* getTab2Layer() const { return mTab2Layer; }
    engine::TableView* getGoodsTable() const { return mGoodsTable; }
    engine::MenuItemSprite* getTab1Button() const { return mTab1Button; }
    engine::MenuItemSprite* getTab2Button() const { return mTab2Button; }
    engine::MenuItemSprite* getArrowLeft() const { return mArrowLeft; }
    engine::MenuItemSprite* getArrowRight() const { return mArrowRight; }
    engine::MenuItemSprite* getCloseButton() const { return mCloseButton; }
    KxDigitLabel* getCoinLabel() const { return mCoinLabel; }
    const engine::RefVector<engine::Label>& getNameLabels() const { return mNameLabels; }
    const engine::RefVector<engine::Sprite>& getPictures() const { return mPictures; }
    const engine::RefVector<engine::MenuItemSprite>& getCoinButtons() const { return mCoinButtons; }
    const engine::RefVector<KxDigitLabel>& getPriceLabels() const { return mPriceLabels; }
    const engine::RefVector<engine::Layer>& getAdLayers() const { return mAdLayers; }
    bool canBuyGoods() const { return mCanBuy; }

    const char* getDescriptionKind() const override { return "ShopLayer"; }

protected:
    // Whether a button may act: not busy and not closing.
    bool acting() const { return !mBusy && !mClosing; }
    int offered() const { return static_cast<int>(mItems.size()); }
    static bool inSwipeRect(const engine::Vec2& p);

    KxMatchScene* mMatchScene = nullptr;
    engine::Layer* mPanel = nullptr;
    engine::Sprite* mBackdrop = nullptr;
    engine::MenuItemSprite* mTab1Button = nullptr;
    engine::MenuItemSprite* mTab2Button = nullptr;
    KxDigitLabel* mCoinLabel = nullptr;
    bool mBought = false;
    bool mBusy = false;
    engine::Layer* mTab1Layer = nullptr;
    engine::RefVector<KxShopTab1Item> mItems;
    int mPage = 0;
    engine::MenuItemSprite* mArrowLeft = nullptr;
    engine::MenuItemSprite* mArrowRight = nullptr;
    engine::RefVector<engine::Label> mNameLabels;
    engine::RefVector<engine::Sprite> mPictures;
    engine::RefVector<engine::MenuItemSprite> mCoinButtons;
    engine::RefVector<KxDigitLabel> mPriceLabels;
    engine::RefVector<engine::Layer> mAdLayers;
    int mSelected = 0;
    KxSwipeTouch mSwipe;  // the tracked touch and where it began
    engine::Layer* mTab2Layer = nullptr;
    engine::TableView* mGoodsTable = nullptr;
    bool mCanBuy = true;

    // Set once the closing slide has started: nothing acts any more.
    bool mClosing = false;
    engine::MenuItemSprite* mCloseButton = nullptr;
    // Cleared when the shop leaves the tree, so a purchase answer that arrives
    // later reaches nothing.
    std::shared_ptr<KxShopLayer*> mAlive;
};
