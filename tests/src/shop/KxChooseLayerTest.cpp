/*
 * Drives the character chooser through real touches, back keys and direct calls, and checks what
 * it shows, what it stores and what the lobby is told. The path runs from the catalogue given to
 * setPlayer, through the offered items and their slots, to the id in KxClearData and the index the
 * lobby keeps. The catalogue must be set before the chooser is created, because the items and the
 * starting selection are read then. Sliding in and closing take time, so most tests let some
 * seconds pass before they look.
 */
#include <climits>

#include "src/data/KxClearData.h"
#include "src/shop/KxChooseLayer.h"
#include "tests/src/shop/ShopFixture.h"

namespace shoptest {
namespace {

class KxChooseLayerTest : public ShopTest {
protected:
    KxChooseLayer* open(bool settle = true) {
        chooser = openFromLobby<KxChooseLayer>(lobby);
        // The wait lets the panel reach its final place; with settle false a test can touch it
        // during the slide.
        if (settle) seconds(0.6);
        return chooser;
    }
    // n free characters with ids 1..n.
    static void freeCharacters(int n) {
        std::vector<std::pair<int, int>> pets;
        // A price of 0 makes a character free, so all n are offered although the owned list is
        // empty.
        for (int id = 1; id <= n; ++id) pets.push_back({id, 0});
        setPlayer(pets, {}, 0);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (KxCharacterItem* item : chooser->getItems()) out.push_back(item->petId);
        return out;
    }
    // Worked out anew at each call, because the figures move with the panel while it slides.
    engine::Vec2 figure(int slot) { return centre(chooser->getFigures()[slot]); }

    KxChooseLayer* chooser = nullptr;
};

TEST_F(KxChooseLayerTest, OffersFreeAndOwnedCharactersAmongTheFirstEight) {
    // Id 1 costs 150 and is not owned, so it drops out. Id 3 costs 200 but is owned, and id 4 has
    // a negative price, which counts as free. Ids 9 and 10 stand behind the eighth position, so
    // even the owned 10 is left out.
    setPlayer({{1, 150}, {2, 0}, {3, 200}, {4, -1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 300}}, {3, 10}, 0);
    open();
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // Pictures and texts follow the catalogue position.
    setPlayer({{7, 0}}, {}, 0);
    // This chooser needs no lobby, as its items are filled by create. Id 7 is alone in the
    // catalogue and so takes the pictures of position 0.
    KxChooseLayer* other = KxChooseLayer::create();
    ASSERT_EQ(other->getItems().size(), 1u);
    EXPECT_EQ(other->getItems()[0]->petId, 7);
    EXPECT_EQ(other->getItems()[0]->figurePicture, "xiaomao.png");
    EXPECT_EQ(other->getItems()[0]->namePicture, "xiaomao_m_en.png");
    EXPECT_EQ(other->getItems()[0]->skillText, "twelve bytes");
}

TEST_F(KxChooseLayerTest, StartingSelectionAndPage) {
    struct Case {
        int stored;
        int selectedId;
        int index;
        int page;
    };
    // Items are ids 2..8; a stored 1 or an id not offered falls back to id 1.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{0, 1, 0, 0}, Case{9, 1, 0, 0}, Case{4, 4, 2, 0}, Case{8, 8, 6, 1}}) {
        // Id 1 costs 100 here and is not offered. A stored 4 is item 4 - 2 = 2 on page 0, and a
        // stored 8 is item 6, the first one after the six slots of page 0. The fallback reports id
        // 1 with index 0, although item 0 is id 2.
        SCOPED_TRACE(c.stored);
        setPlayer({{1, 100}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}, {}, 0);
        KxClearData::instance()->setPetSelectId(c.stored);
        KxChooseLayer* ch = KxChooseLayer::create();
        EXPECT_EQ(ch->getSelectedPetId(), c.selectedId);
        EXPECT_EQ(ch->getSelectedIndex(), c.index);
        EXPECT_EQ(ch->getPage(), c.page);
    }
}

TEST_F(KxChooseLayerTest, ArrowsAndPages) {
    struct Case {
        int items;
        bool left0, right0;
    };
    // Six characters fill the six slots of one page, so no arrow shows; the seventh brings the
    // right arrow.
    for (const Case& c : {Case{6, false, false}, Case{7, false, true}, Case{8, false, true}}) {
        SCOPED_TRACE(c.items);
        freeCharacters(c.items);
        open();
        EXPECT_EQ(chooser->getArrows()[0]->isVisible(), c.left0);
        EXPECT_EQ(chooser->getArrows()[1]->isVisible(), c.right0);
        // Pressed directly, since the arrow is hidden with six items; the page has to stay 0 then.
        chooser->characterArrowRPressed(nullptr);
        EXPECT_EQ(chooser->getPage(), c.items > 6 ? 1 : 0);
        if (c.items > 6) {
            EXPECT_TRUE(chooser->getArrows()[0]->isVisible());
            EXPECT_FALSE(chooser->getArrows()[1]->isVisible());
            // Page 1 shows the rest; the other slots are hidden.
            EXPECT_TRUE(chooser->getFigures()[c.items - 7]->isVisible());
            EXPECT_FALSE(chooser->getFigures()[5]->isVisible());
        }
        // Without this the old chooser would lie in the lobby together with the next one.
        chooser->removeFromParent();
    }
}

TEST_F(KxChooseLayerTest, ShortAndLongSkillTexts) {
    // Position 0 has "skill0" (12 bytes), position 5 "skill01" (13 bytes).
    freeCharacters(6);
    open();
    EXPECT_FALSE(chooser->getInfoButtons()[0]->isVisible());
    // No art exists yet, so the base takes its size from the shop's own table of picture sizes.
    EXPECT_EQ(chooser->getBases()[0]->getContentSize(), kxShopPictureSize("dipan.png"));
    EXPECT_TRUE(chooser->getInfoButtons()[5]->isVisible());
    EXPECT_TRUE(chooser->getMarks()[0]->isVisible());
    EXPECT_FALSE(chooser->getMarks()[5]->isVisible());
    // With the art present, the names show which picture each slot took.
    pics().png("dipan.png", 10, 10);
    pics().png("an_dipan2.png", 12, 12);
    pics().png("dipan2.png", 14, 14);
    // Loads page 0 again, so that the slots pick up the files just written. Slot 0 is selected and
    // short and keeps the 10 unit picture, while slot 5 is long and not selected and takes the 12
    // unit one.
    chooser->loadCharacterData(0);
    EXPECT_EQ(chooser->getBases()[0]->getContentSize(), engine::Size(10, 10));
    EXPECT_EQ(chooser->getBases()[5]->getContentSize(), engine::Size(12, 12));
    // Page 0 and slot 5 give item 5, which is id 6. Selecting it swaps its base for the 14 unit
    // picture and takes the mark away from slot 0.
    chooser->changeCharacterSelection(0, 5);
    EXPECT_EQ(chooser->getBases()[5]->getContentSize(), engine::Size(14, 14));
    EXPECT_TRUE(chooser->getInfoButtons()[5]->isVisible());
    EXPECT_FALSE(chooser->getMarks()[0]->isVisible());
    EXPECT_EQ(chooser->getSelectedPetId(), 6);
}

TEST_F(KxChooseLayerTest, ATapBelowSixteenUnitsPicksTheFigureAndLongerMovesSwipe) {
    struct Case {
        float dx;
        int selected;
        int page;
    };
    // Moves of 15 and -15.9 units still count as taps and select slot 1, id 2. At exactly -16 the
    // touch is a swipe to the left: page 1 appears and the selection stays at id 1.
    for (const Case& c : {Case{15, 2, 0}, Case{-15.9f, 2, 0}, Case{-16, 1, 1}}) {
        SCOPED_TRACE(c.dx);
        freeCharacters(8);
        open();
        const engine::Vec2 at = figure(1);
        swipe(at, at + engine::Vec2(c.dx, 0));
        // A tap ends on the figure under the end point (slot 1 or, 15 units on, still slot 1).
        EXPECT_EQ(chooser->getSelectedPetId(), c.selected);
        EXPECT_EQ(chooser->getPage(), c.page);
        chooser->removeFromParent();
    }
    // Tapping the highlighted figure only clicks; an end outside the rectangle does nothing.
    freeCharacters(8);
    open();
    // Cleared after opening, so the list holds just the sounds of the tap.
    effects.clear();
    tap(figure(0));
    EXPECT_EQ(effects, std::vector<std::string>{"button_click.mp3"});
    swipe(figure(2), engine::Vec2(figure(2).x, 1010));
    EXPECT_EQ(chooser->getSelectedPetId(), 1);
}

TEST_F(KxChooseLayerTest, ATapWhileThePanelSlidesInHitsTheFigureShownThere) {
    freeCharacters(3);
    open(false);
    // Stops in the middle of the slide. The two asserts guard the set-up: the panel must still be
    // far below, and the figure already high enough to be tapped.
    seconds(0.15);
    const float y = chooser->getPanel()->getPositionY();
    ASSERT_LT(y, -200.0f);
    // The figure of slot 2 is drawn below its final place; a tap where it is now picks it.
    const engine::Vec2 now = figure(2);
    ASSERT_GT(now.y, 200.0f);
    input().injectTouchBegan(0, now);
    input().injectTouchEnded(0, now);
    // A step of no length handles the touch without moving the panel on.
    director().step(0);
    EXPECT_EQ(chooser->getSelectedPetId(), 3);
}

TEST_F(KxChooseLayerTest, TheSkillOverlayBlocksTheOtherButtons) {
    freeCharacters(8);
    KxClearData::instance()->setPetSelectId(1);
    open();
    tap(centre(chooser->getInfoButtons()[5]));
    ASSERT_NE(chooser->getInfoLayer(), nullptr);
    seconds(0.3);
    // Tries the ways out and the other controls one after another while the overlay is open: OK,
    // the back key, an arrow, a second info press and a swipe long enough to turn the page.
    tap(centre(chooser->getOkButton()));
    backKey();
    chooser->characterArrowRPressed(nullptr);
    chooser->infoMenuPressed(chooser->getInfoButtons()[5]);
    swipe(engine::Vec2(300, 500), engine::Vec2(100, 500));
    EXPECT_FALSE(chooser->isClosing());
    EXPECT_EQ(chooser->getPage(), 0);
    EXPECT_TRUE(lobby->isBusy());
    chooser->quitInfoPressed(nullptr);
    // The overlay needs this time to go; after that the same arrow call turns the page, which
    // shows that the overlay was what held it back.
    seconds(0.2);
    EXPECT_EQ(chooser->getInfoLayer(), nullptr);
    chooser->characterArrowRPressed(nullptr);
    EXPECT_EQ(chooser->getPage(), 1);
}

TEST_F(KxChooseLayerTest, OkStoresTheChoiceAndReportsOnce) {
    freeCharacters(8);
    open();
    chooser->changeCharacterSelection(0, 3);
    // Three requests to close arrive in a row; the first starts the closing and the others must
    // add nothing.
    tap(centre(chooser->getOkButton()));
    backKey();
    chooser->menuOkPressed(nullptr);
    EXPECT_EQ(KxClearData::instance()->getPetSelectId(), 4);
    EXPECT_FALSE(chooser->isTouchEnabled());
    // Closing takes the chooser out of the lobby, which may drop its last reference; held keeps it
    // alive for the check of its parent.
    engine::RefPtr<KxChooseLayer> held(chooser);
    seconds(0.35);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(lobby->ownCharacter(), 3);
    EXPECT_FALSE(lobby->isBusy());
    // The report clears the busy flag. Setting the flag again by hand makes a second report
    // visible, because that would clear it once more.
    lobby->setBusy(true);
    seconds(0.5);
    EXPECT_TRUE(lobby->isBusy());
}

TEST_F(KxChooseLayerTest, BackKeyActsAsOkWithTheFallback) {
    // The stored 3 is not offered and neither is id 1, yet the fallback stores 1, and the lobby
    // gets index 1 - 1 = 0.
    setPlayer({{5, 0}, {6, 0}}, {}, 0);
    KxClearData::instance()->setPetSelectId(3);
    open();
    backKey();
    seconds(0.35);
    EXPECT_EQ(KxClearData::instance()->getPetSelectId(), 1);
    EXPECT_EQ(lobby->ownCharacter(), 0);
}

// The chosen id comes from the server's catalogue: the lobby gets its index
// (id - 1) when it names one of the eight, else 0, for any id.
TEST_F(KxChooseLayerTest, TheLobbyGetsTheChosenCharactersIndexOrZero) {
    struct Case {
        int id;
        int character;
    };
    // Id 9 is second in the catalogue and is therefore offered, but 9 - 1 = 8 lies outside the
    // indexes 0 to 7 and gives 0. INT_MIN is there because subtracting 1 from it would overflow.
    for (const Case& c : {Case{2, 1}, Case{8, 7}, Case{9, 0}, Case{INT_MIN, 0}, Case{INT_MAX, 0}}) {
        SCOPED_TRACE(c.id);
        setPlayer({{1, 0}, {c.id, 0}}, {}, 0);
        open();
        chooser->changeCharacterSelection(0, 1);
        tap(centre(chooser->getOkButton()));
        seconds(0.35);
        EXPECT_EQ(lobby->ownCharacter(), c.character);
        // Each case gets a new lobby and new player data. The last SetUp is matched by the
        // TearDown that the test framework runs at the end.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace shoptest
