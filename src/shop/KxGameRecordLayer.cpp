/*
 * Lists the stored games in a scrolling table and opens a detail layer for a tapped row. The layer
 * takes its record array once, in the constructor; the row count, the row contents, the empty-list
 * text and the tap handling then all read that one array by row index. The table asks for cells as
 * it needs them: tableCellAtIndex reuses or creates a KxRecordCell and has setData fill it. A
 * cell's init has to come before setData, which writes to the labels and sprites built there. The
 * close button and the back key both end in quitLayer.
 */
#include "src/shop/KxGameRecordLayer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "engine/nodes/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxRecordMgr.h"
#include "src/shop/KxGameRecordDetail.h"
#include "src/screens/KxScreenPictures.h"
#include "src/shop/KxShopPictures.h"

// ---- one row

KxRecordCell* KxRecordCell::create() { return engine::createAutoreleased<KxRecordCell>(); }

// Builds the parts that stay the same for each record. They hang on the clipping node, not on the
// cell, so the mask cuts the whole row, including the avatar that setData adds later.
bool KxRecordCell::init() {
    if (!TableViewCell::init()) return false;
    engine::Node* stencil = kxShopStencil("record_cell_mask.png");
    stencil->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mClip = engine::ClippingNode::create(stencil);
    mClip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Makes the cut follow the mask picture's alpha, so its nearly transparent parts hide the row
    // there.
    mClip->setAlphaThreshold(0.1f);
    mClip->setInverted(false);
    mClip->setPosition(320, 82);
    addChild(mClip);

    mBackground = kxShopSprite("record_cell_bg.png");
    // The background is centred on the clip node's origin, so the positions below count from its
    // middle: 184 - b.width / 2 is 184 from the left edge, and b.height / 2 - 15 is 15 below the
    // top edge.
    mBackground->setPosition(0, 0);
    const engine::Size b = mBackground->getContentSize();
    mNameLabel = engine::Label::createWithSystemFont("", "Arial", 30);
    mNameLabel->setAnchorPoint(engine::Vec2(0, 1));
    mNameLabel->setPosition(184 - b.width / 2, b.height / 2 - 15);
    mSexIcon = kxShopSprite("mFemale.png");
    mSexIcon->setAnchorPoint(engine::Vec2(0, 1));
    mWinMark = kxShopSprite("record_win.png");
    mWinMark->setAnchorPoint(engine::Vec2(1, 0));
    mWinMark->setPosition(b.width / 2 - 20, 20 - b.height / 2);
    mPlaceLabel = engine::Label::createWithSystemFont("", "Arial", 18);
    mPlaceLabel->setAnchorPoint(engine::Vec2(0, 1));
    mPlaceLabel->setPosition(184 - b.width / 2, b.height / 2 - 60);
    mDateLabel = engine::Label::createWithSystemFont("", "Arial", 20);
    mDateLabel->setAnchorPoint(engine::Vec2(0, 0));
    mDateLabel->setPosition(184 - b.width / 2, 20 - b.height / 2);
    // The background goes in first so that it is drawn under the others.
    for (engine::Node* node : {static_cast<engine::Node*>(mBackground), static_cast<engine::Node*>(mNameLabel),
                               static_cast<engine::Node*>(mSexIcon), static_cast<engine::Node*>(mWinMark),
                               static_cast<engine::Node*>(mPlaceLabel), static_cast<engine::Node*>(mDateLabel)}) {
        mClip->addChild(node);
    }
    return true;
}

std::string KxRecordCell::dateText(const std::string& date) {
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    char* end = nullptr;
    long long seconds = std::strtoll(date.c_str(), &end, 10);
    // No digits at all leaves end at the start of the text. Trailing text is tolerated: "12x"
    // reads as 12.
    if (end == date.c_str() || errno == ERANGE) seconds = 0;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // The year must also fit the "%F" text (tm_year + 1900 as an int).
    auto converted = [&] { return localtime_r(&t, &local) && local.tm_year <= INT_MAX - 1900; };
    // The first test catches a time_t too narrow for the number. The fallback is time 0 in local
    // time, so at UTC+8 it reads "1970-01-01 08:00:00"; the fixed texts serve only when conversion
    // or formatting fails too.
    if (static_cast<long long>(t) != seconds || !converted()) {
        t = 0;
        if (!localtime_r(&t, &local)) return "1970-01-01 00:00:00";
    }
    char text[64];
    if (std::strftime(text, sizeof text, "%F %T", &local) == 0) return "1970-01-01 00:00:00";
    return text;
}

// Cells are reused for other rows, so each part that depends on the record is set again here. A
// null record leaves the cell as it was.
void KxRecordCell::setData(KxGameRecord* record) {
    if (!record) return;
    // The avatar is built anew for each record's URL; without removing the old one, a reused cell
    // would pile up avatars.
    if (mAvatar) {
        mAvatar->removeFromParent();
        mAvatar = nullptr;
    }
    const engine::Size b = mBackground->getContentSize();
    mAvatar = kxShopAvatar(record->headUrl, engine::Size(kAvatarSize, kAvatarSize));
    mAvatar->setAnchorPoint(engine::Vec2(0, 0));
    mAvatar->setPosition(-b.width / 2, -b.height / 2);
    mClip->addChild(mAvatar);

    mNameLabel->setString(record->nickName);
    kxShopSetPicture(mSexIcon, record->sex == 1 ? "mFemale.png" : "mMale.png");
    // The name's width is known only after its text is set, so the icon is placed afterwards: a
    // name 120 wide puts it 130 right of the name's left edge.
    mSexIcon->setPosition(mNameLabel->getPositionX() + mNameLabel->getContentSize().width + 10,
                          mNameLabel->getPositionY() - 3);
    mWinMark->setVisible(record->isWin == 2);
    // The two spaces appear only between two texts: "A" and "3km" give "A  3km", while an empty
    // lac gives "3km".
    mPlaceLabel->setString(record->lac + (record->lac.empty() ? "" : "  ") + record->distance);
    mDateLabel->setString(dateText(record->date));
}

// ---- the list

KxGameRecordLayer* KxGameRecordLayer::create() { return engine::createAutoreleased<KxGameRecordLayer>(); }

KxGameRecordLayer::KxGameRecordLayer() : mRecords(KxRecordMgr::getInstance()->getRecordArr()) {}

bool KxGameRecordLayer::init() {
    const bool ok = Layer::init();
    const engine::Size win = getContentSize();
    engine::Sprite* dim = kxShopSprite("msgBoxBg.png");
    dim->setPosition(dim->getContentSize().width / 2, dim->getContentSize().height / 2);
    addChild(dim);
    engine::Sprite* background = kxShopAddSprite(this, "record_bg.png", 320, 518);
    const engine::Size b = background->getContentSize();
    kxShopAddSprite(background, KxLocalize::locPictureFile("record_title"), 320, 868);

    mCloseButton =
        kxShopButton("rewardsClose.png", "rewardsClose.png", [this](engine::Ref* s) { menuClosePressed(s); });
    mCloseButton->setPosition(win.width - 50, win.height - 230);
    engine::Menu* menu = engine::Menu::create({mCloseButton});
    menu->setPosition(0, 0);
    addChild(menu);

    // The layer is both data source and delegate, so reloadData below already calls back into it;
    // mRecords is ready by then because the constructor filled it.
    mTableView = engine::TableView::create(this, engine::Size(win.width, b.height - 50));
    mTableView->setDirection(engine::TableView::Direction::Vertical);
    mTableView->setDelegate(this);
    mTableView->setIgnoreAnchorPointForPosition(false);
    mTableView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mTableView->setPosition(b.width / 2, b.height / 2 + 5);
    // Puts row 0 at the top, which keeps the array's order from top to bottom.
    mTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    background->addChild(mTableView);
    mTableView->reloadData();

    // Decided once: the label is created only for a list that is empty now, and getEmptyLabel
    // stays null otherwise.
    if (mRecords.empty()) {
        const engine::Size t = mTableView->getViewSize();
        mEmptyLabel = engine::Label::createWithSystemFont(KxLocalize::locString("noRecordTip"), "Arial", 30,
                                                          engine::Size(t.width - 80, 90), engine::TextHAlignment::Left,
                                                          engine::TextVAlignment::Top);
        mEmptyLabel->setPosition(t.width / 2, t.height - 80);
        mEmptyLabel->setTextColor(engine::Color4B(131, 65, 21, 255));
        background->addChild(mEmptyLabel);
    }
    setKeyboardEnabled(true);
    return ok;
}

// Touches are taken over only when the transition has ended; quitLayer gives them up again.
void KxGameRecordLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    setCharacterTouchEnable(true);
}

void KxGameRecordLayer::setCharacterTouchEnable(bool on) { kxSwallowTouches(this, on); }

engine::Size KxGameRecordLayer::tableCellSizeForIndex(engine::TableView* table, long) {
    return engine::Size(table->getViewSize().width, kRowHeight);
}

engine::TableViewCell* KxGameRecordLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    // The cast gives null both for an empty reuse queue and for a cell of another type, and either
    // way a new cell is made.
    auto* cell = dynamic_cast<KxRecordCell*>(table->dequeueCell());
    if (!cell) cell = KxRecordCell::create();
    if (idx >= 0 && static_cast<std::size_t>(idx) < mRecords.size()) cell->setData(mRecords[idx].get());
    return cell;
}

void KxGameRecordLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // A null cell becomes index -1, which the range check turns away along with indexes past the
    // end.
    const long idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || static_cast<std::size_t>(idx) >= mRecords.size()) return;
    if (KxGameRecordDetail* detail = KxGameRecordDetail::create(mRecords[idx].get())) addChild(detail);
}

void KxGameRecordLayer::menuClosePressed(engine::Ref*) { quitLayer(); }

void KxGameRecordLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) quitLayer();
}

void KxGameRecordLayer::quitLayer() {
    setCharacterTouchEnable(false);
    // Stays last, since removal can destroy this layer.
    removeFromParentAndCleanup(true);
}
