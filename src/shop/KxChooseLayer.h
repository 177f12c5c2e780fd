#pragma once
// The character chooser: the free and owned characters among the first eight of
// the catalogue, six to a page; OK (or the back key) stores the highlighted one
// and reports its index to the lobby once.
#include <string>

#include "engine/scene/RefContainers.h"
#include "engine/scene/Scene.h"
#include "src/shop/KxShopPictures.h"

class KxMatchScene;

namespace engine {
class Layer;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// One offered character.
class KxCharacterItem : public engine::Ref {
public:
    static KxCharacterItem* create() { return engine::createAutoreleased<KxCharacterItem>(); }
    bool init() { return true; }

    std::string namePicture;  // localized picture of the name
    std::string figurePicture;
    std::string skillText;  // localized skill description
    int petId = 0;
};

class KxChooseLayer : public engine::Layer {
public:
    static constexpr int kSlots = 6;
    static constexpr float kSwipeDistance = 16.0f;
    // Skill texts longer than this many bytes get the info button.
    static constexpr std::size_t kShortSkillBytes = 12;
    // The overlay's closing action.
    static constexpr int kCloseInfoTag = 71;

    static KxChooseLayer* create();
    ~KxChooseLayer() override = default;
    void onEnterTransitionDidFinish() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    KxMatchScene* getMatchScene() const { return mMatchScene; }
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }

    // Buttons (sender: the pressed item, or null).
    void menuOkPressed(engine::Ref* sender);
    void infoMenuPressed(engine::Ref* sender);
    void characterArrowLPressed(engine::Ref* sender);
    void characterArrowRPressed(engine::Ref* sender);
    void quitInfoPressed(engine::Ref* sender);

    void load();
    void addCharacterLayer();
    void initCharacterData();
    void setIndex();
    void loadCharacterData(int unused);
    void changeCharacterSelection(int unused, int slot);
    void addInfoLayer(KxCharacterItem* item);
    void afterQuitInfo();
    void setCharacterTouchEnable(bool on);

    // State, for tests.
    int getSelectedPetId() const { return selectedPetId; }
    int getSelectedIndex() const { return mSelectedIndex; }
    int getPage() const { return mPage; }
    bool isClosing() const { return mClosing; }
    const engine::RefVector<KxCharacterItem>& getItems() const { return mItems; }
    engine::Layer* getPanel() const { return mPanel; }
    engine::Layer* getInfoLayer() const { return mInfoLayer; }
    const engine::RefVector<engine::Sprite>& getBases() const { return mBases; }
    const engine::RefVector<engine::Sprite>& getMarks() const { return mMarks; }
    const engine::RefVector<engine::Sprite>& getFigures() const { return mFigures; }
    const engine::RefVector<engine::Sprite>& getNameSprites() const { return mNameSprites; }
    const engine::RefVector<engine::MenuItemSprite>& getInfoButtons() const { return mInfoButtons; }
    const engine::RefVector<engine::MenuItemSprite>& getArrows() const { return mArrows; }
    engine::MenuItemSprite* getOkButton() const { return mOkButton; }

    const char* getDescriptionKind() const override { return "ChooseLayer"; }

protected:
    // Draws slot s with item k, highlighted or not.
    void drawSlot(int slot, int k, bool highlighted);
    static bool inTouchRect(const engine::Vec2& p);
    int count() const { return static_cast<int>(mItems.size()); }

    KxMatchScene* mMatchScene = nullptr;
    engine::Sprite* mBackdrop = nullptr;
    engine::Layer* mPanel = nullptr;
    int selectedPetId = 1;
    engine::RefVector<KxCharacterItem> mItems;
    int mSelectedIndex = 0;
    int mPage = 0;
    engine::RefVector<engine::Sprite> mBases;
    engine::RefVector<engine::Sprite> mMarks;
    engine::RefVector<engine::Sprite> mFigures;
    engine::RefVector<engine::Sprite> mNameSprites;
    engine::RefVector<engine::MenuItemSprite> mInfoButtons;
    engine::Layer* mInfoLayer = nullptr;
    engine::Sprite* mInfoBackdrop = nullptr;
    engine::RefVector<engine::MenuItemSprite> mArrows;
    KxSwipeTouch mSwipe;  // the tracked touch and where it began

    engine::MenuItemSprite* mOkButton = nullptr;
    // Set by the first OK: the chooser reports once.
    bool mClosing = false;
};
