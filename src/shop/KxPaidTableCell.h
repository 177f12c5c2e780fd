#pragma once
// One row of the shop's goods tab: the goods picture, amount, tip, price and
// a buy button that hands the row's index to the shop.
#include <string>

#include "engine/ui/TableView.h"

class KxShopLayer;

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

class KxPaidTableCell : public engine::TableViewCell {
public:
    static KxPaidTableCell* create();
    bool init() override;

    void setShopLayer(KxShopLayer* shop) { mShopLayer = shop; }
    void setCardText(const std::string& text);
    void setFlowerText(const std::string& text);
    void setNumText(const std::string& text);
    void paidButtonPressed(engine::Ref* item);

    engine::Label* getPriceLabel() const { return mPriceLabel; }
    engine::Sprite* getIcon() const { return mIcon; }
    engine::Label* getAmountLabel() const { return mAmountLabel; }
    engine::Label* getTipLabel() const { return mTipLabel; }
    engine::MenuItem* getBuyButton() const { return mBuyButton; }
    const char* getDescriptionKind() const override { return "PaidTableCell"; }

private:
    void setGoods(const char* icon, const std::string& tip, const std::string& text);

    engine::Label* mPriceLabel = nullptr;
    KxShopLayer* mShopLayer = nullptr;
    engine::Sprite* mIcon = nullptr;
    engine::Label* mAmountLabel = nullptr;
    engine::Label* mTipLabel = nullptr;
    engine::MenuItem* mBuyButton = nullptr;
};
