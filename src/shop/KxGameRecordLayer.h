#pragma once
// The game history list: one row per stored game, newest first, over a
// background; a tapped row opens the record detail on top. The close button
// and the back key remove the list. It has no owner and reports nothing.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "src/data/KxGameRecord.h"

class KxMatchScene;

namespace engine {
class ClippingNode;
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// One row of the list.
class KxRecordCell : public engine::TableViewCell {
public:
    static constexpr float kAvatarSize = 164;

    static KxRecordCell* create();
    bool init() override;
    void setData(KxGameRecord* record);

    // A stored date (seconds since 1970 as decimal text) in local time as
    // "%F %T"; text that is no number, or a time local time cannot convert, is 1970.
    static std::string dateText(const std::string& date);

    engine::Node* getAvatar() const { return mAvatar; }
    engine::Label* getNameLabel() const { return mNameLabel; }
    engine::Sprite* getSexIcon() const { return mSexIcon; }
    engine::Sprite* getWinMark() const { return mWinMark; }
    engine::Label* getPlaceLabel() const { return mPlaceLabel; }
    engine::Label* getDateLabel() const { return mDateLabel; }
    const char* getDescriptionKind() const override { return "RecordCell"; }

private:
    engine::Sprite* mBackground = nullptr;
    engine::Node* mAvatar = nullptr;
    engine::Label* mNameLabel = nullptr;
    engine::Sprite* mSexIcon = nullptr;
    engine::Sprite* mWinMark = nullptr;
    engine::Label* mPlaceLabel = nullptr;
    engine::Label* mDateLabel = nullptr;
    engine::ClippingNode* mClip = nullptr;
};

class KxGameRecordLayer : public engine::Layer, public engine::TableViewDelegate, public engine::TableViewDataSource {
public:
    static constexpr float kRowHeight = 174;

    static KxGameRecordLayer* create();
    KxGameRecordLayer();
    ~KxGameRecordLayer() override = default;
    void onEnterTransitionDidFinish() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override { return static_cast<long>(mRecords.size()); }

    void menuClosePressed(engine::Ref* sender);
    void setCharacterTouchEnable(bool on);
    void quitLayer();

    engine::TableView* getTableView() const { return mTableView; }
    const KxGameRecordArray& getRecords() const { return mRecords; }
    engine::MenuItemSprite* getCloseButton() const { return mCloseButton; }
    engine::Label* getEmptyLabel() const { return mEmptyLabel; }
    const char* getDescriptionKind() const override { return "GameRecordLayer"; }

protected:
    engine::TableView* mTableView = nullptr;
    KxGameRecordArray mRecords;
    engine::MenuItemSprite* mCloseButton = nullptr;
    engine::Label* mEmptyLabel = nullptr;
};
