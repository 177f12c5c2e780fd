/*
 * Builds one row of goods for sale and passes a press on its buy button to the shop. init creates
 * the nodes with empty texts and no goods picture; the shop then fills them through setCardText or
 * setFlowerText, and through setNumText for the price. The row keeps no goods data of its own, so
 * what is bought is decided by the cell's table index alone. setShopLayer has to be called before
 * a press can have an effect.
 */
#include "src/shop/KxPaidTableCell.h"

#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/data/KxLocalize.h"
#include "src/shop/KxShopLayer.h"
#include "src/shop/KxShopPictures.h"

KxPaidTableCell* KxPaidTableCell::create() { return engine::createAutoreleased<KxPaidTableCell>(); }

bool KxPaidTableCell::init() {
    if (!TableViewCell::init()) return false;
    engine::Sprite* bar = kxShopSprite("paid_bar.png");
    bar->setPosition(250, 65);
    addChild(bar);

    auto* button =
        kxShopButton("paid_button1.png", "paid_button2.png", [this](engine::Ref* s) { paidButtonPressed(s); });
    button->setPosition(420, 65);
    mBuyButton = button;
    engine::Menu* menu = engine::Menu::create({button});
    menu->setPosition(0, 0);
    addChild(menu);

    mPriceLabel = engine::Label::createWithSystemFont("", "Arial-BoldMT", 28, engine::Size(),
                                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    mPriceLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mPriceLabel->setTextColor(engine::Color4B(254, 248, 204, 255));
    mPriceLabel->setPosition(440, 68);
    addChild(mPriceLabel);

    mIcon = engine::Sprite::create();
    mIcon->setPosition(80, 65);
    addChild(mIcon);

    mAmountLabel = engine::Label::createWithSystemFont("", "Arial-BoldMT", 28, engine::Size(),
                                                       engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    mAmountLabel->setTextColor(engine::Color4B::WHITE);
    mAmountLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    mAmountLabel->setPosition(140, 90);
    addChild(mAmountLabel);

    // The tip box is fixed at 200 by 70, so the English region gets a smaller font, 18 instead of
    // 24, for its text.
    const float tipSize = KxLocalize::getRegion() == kRegionEnglish ? 18.0f : 24.0f;
    mTipLabel = engine::Label::createWithSystemFont("", "Arial", tipSize, engine::Size(200, 70),
                                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    mTipLabel->setTextColor(engine::Color4B::WHITE);
    mTipLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    mTipLabel->setPosition(140, 50);
    addChild(mTipLabel);

    // The coin sits 50 to the left of the price label's centre at 440, and both lie over the buy
    // button.
    engine::Sprite* coin = kxShopSprite("reward_glod.png");
    coin->setScale(0.15f);
    coin->setPosition(390, 68);
    addChild(coin);
    return true;
}

// Sets picture, amount and tip together, so a reused row keeps none of them from its former goods.
// The price is separate and needs its own setNumText call.
void KxPaidTableCell::setGoods(const char* icon, const std::string& tip, const std::string& text) {
    kxShopSetPicture(mIcon, icon);
    mAmountLabel->setString(text);
    mTipLabel->setString(tip);
}

void KxPaidTableCell::setCardText(const std::string& text) { setGoods("match_card.png", KxLocalize::locString("shop_card_tip"), text); }

void KxPaidTableCell::setFlowerText(const std::string& text) { setGoods("paid_xiaohua.png", KxLocalize::locString("shop_flower_tip"), text); }

void KxPaidTableCell::setNumText(const std::string& text) {
    if (mPriceLabel) mPriceLabel->setString(text);
}

void KxPaidTableCell::paidButtonPressed(engine::Ref*) {
    // The index is read at the moment of the press, so a cell reused for another row reports the
    // row it shows now.
    if (mShopLayer) mShopLayer->userPaidPressed(static_cast<int>(getIdx()));
}
