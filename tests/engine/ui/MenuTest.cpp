/*
 * Tests how menus and touch layers share touches, and how each kind of menu item reacts to being
 * pressed, disabled or created from missing pictures. Touches are injected at screen points and
 * handled in the following step, going to the topmost node first: a node that claims and swallows
 * a touch hides it from those below. The tests therefore stack menus and counting layers at chosen
 * z-orders and compare how often each was reached. Item state is also checked directly by calling
 * activate.
 */
#include "engine/ui/Menu.h"

#include "../graphics/PictureFixtures.h"
#include "../scene/SceneFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SceneDump.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// A layer that claims every touch (a modal dialog) or lets it go on.
class TouchLayer : public Layer {
public:
    // Claiming and swallowing are set apart: claim decides what onTouchBegan returns, swallow
    // whether a claimed touch stops here.
    static TouchLayer* create(bool claim, bool swallow) {
        auto* l = createAutoreleased<TouchLayer>();
        l->claim_ = claim;
        l->setSwallowsTouches(swallow);
        l->setTouchEnabled(true);
        return l;
    }
    bool onTouchBegan(Touch*, Event*) override {
        // Counts before answering, so a layer that lets the touch go on still shows that it was
        // asked.
        ++began;
        return claim_;
    }
    int began = 0;

private:
    bool claim_ = false;
};

class MenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = runScene();
        pics.png("btn.png", 100, 60);
        pics.png("btn_hui.png", 100, 60);
        pics.png("btn_off.png", 100, 60);
    }
    // The callback holds the pointer, so the counter must outlive the item. Buttons from here
    // share one position, which lets tests lay them on top of each other.
    MenuItemImage* button(int* presses) {
        auto* item = MenuItemImage::create("btn.png", "btn_hui.png", [presses](Ref*) { ++*presses; });
        item->setPosition(320, 400);
        return item;
    }
    // An injected tap is only queued; the step delivers it, so results can be checked as soon as
    // this returns.
    void tap(float x, float y) {
        input().injectTap(Vec2(x, y));
        steps(1);
    }
    PictureFolder pics;
    Scene* scene = nullptr;
};

TEST_F(MenuTest, MenuAboveASwallowingLayerGetsTheTouchFirst) {
    TouchLayer* layer = TouchLayer::create(true, true);
    scene->addChild(layer, 1);
    int presses = 0;
    scene->addChild(Menu::create({button(&presses)}), 2);
    tap(320, 400);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(layer->began, 0);  // the menu swallowed it
    tap(100, 100);               // off the item: the menu lets it go on
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(layer->began, 1);
}

TEST_F(MenuTest, DialogMenuAboveItsOwnModalLayerGetsTheTouch) {
    int below = 0, inDialog = 0;
    scene->addChild(Menu::create({button(&below)}), 1);  // the lobby's button
    TouchLayer* dialog = TouchLayer::create(true, true);
    scene->addChild(dialog, 8);
    // The menu is a child of the dialog and so lies above it: the dialog's own swallowing must not
    // cut off its buttons, while the lobby button at the same point stays covered.
    dialog->addChild(Menu::create({button(&inDialog)}));  // same place, on the dialog
    tap(320, 400);
    EXPECT_EQ(inDialog, 1);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(dialog->began, 0);
    tap(50, 50);  // elsewhere on the dialog: the dialog swallows it
    EXPECT_EQ(dialog->began, 1);
}

TEST_F(MenuTest, ButtonUnderAModalLayerGetsNothing) {
    int presses = 0;
    scene->addChild(Menu::create({button(&presses)}), 1);
    TouchLayer* modal = TouchLayer::create(true, true);
    scene->addChild(modal, 2);
    tap(320, 400);
    EXPECT_EQ(presses, 0);
    // Read before the layer is removed, since nothing in the test keeps it alive afterwards.
    EXPECT_EQ(modal->began, 1);
    // A layer above that does not claim leaves the button its touch.
    modal->removeFromParent();
    scene->addChild(TouchLayer::create(false, false), 3);
    tap(320, 400);
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, CallbackMayRemoveItsWholeDialog) {
    // Reports its own destruction through a flag. The destructor writes through gone without a
    // check, so gone must be set before the menu can die.
    struct WatchedMenu : Menu {
        bool* gone = nullptr;
        ~WatchedMenu() override { *gone = true; }
    };
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 5);
    bool menuGone = false;
    int after = 0;
    MenuItemImage* close = MenuItemImage::create("btn.png", "btn_hui.png", [&](Ref* sender) {
        dialog->removeFromParent();  // the last reference to the dialog, its menu and the item
        auto* item = static_cast<MenuItem*>(sender);
        EXPECT_FALSE(menuGone);      // menu and item live for the rest of the callback
        // Reads the item after its dialog has been removed: 1 means it was still intact and
        // enabled, while 0 would mean the callback never got this far.
        after = item->isEnabled() ? 1 : 2;
        // This destroys the function object that is running, so it comes last, after the final use
        // of a captured variable.
        item->setCallback(nullptr);  // even dropping the running callback is safe
    });
    close->setPosition(320, 400);
    auto* menu = createAutoreleasedWith<WatchedMenu>([&](WatchedMenu* m) { return m->initWithArray({close}); });
    menu->gone = &menuGone;
    dialog->addChild(menu);
    steps(1);  // the pool lets go of its references: the scene holds the only ones
    tap(320, 400);
    EXPECT_EQ(after, 1);
    // The menu outlived the callback but not the step that ran it.
    EXPECT_TRUE(menuGone);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(320, 400);  // nothing left to hit
}

TEST_F(MenuTest, ReleaseOffTheItemOrOnADisabledOneDoesNothing) {
    TouchLayer* below = TouchLayer::create(true, true);
    scene->addChild(below, 0);
    int presses = 0;
    MenuItemImage* item = button(&presses);
    Menu* menu = Menu::create({item});
    scene->addChild(menu, 1);
    input().injectTouchBegan(1, Vec2(320, 400));
    // The step between press and release makes the pressed state visible to the checks below.
    steps(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    input().injectTouchMoved(1, Vec2(600, 1000));
    input().injectTouchEnded(1, Vec2(600, 1000));
    steps(1);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(item->isSelected());

    item->setEnabled(false);
    tap(320, 400);
    EXPECT_EQ(presses, 0);
    // A count of 1 also shows that the earlier drag never reached the layer: the item had claimed
    // that touch and kept it, although it ended far outside.
    EXPECT_EQ(below->began, 1);  // a disabled item does not take the touch
    item->setEnabled(true);
    menu->setEnabled(false);
    tap(320, 400);
    EXPECT_EQ(below->began, 2);
    // Each cause is undone before the next is tried, so just one keeps the menu from taking the
    // touch: a disabled item, a disabled menu, then a hidden item.
    menu->setEnabled(true);
    item->setVisible(false);
    tap(320, 400);
    EXPECT_EQ(below->began, 3);
    EXPECT_EQ(presses, 0);
}

// With autoChange off, activate goes straight to the base item, skipping the toggle's step to the
// next face but still running the callback.
class NoAdvanceToggle : public MenuItemToggle {
public:
    bool autoChange = true;
    void activate() override {
        if (autoChange)
            MenuItemToggle::activate();
        else
            MenuItem::activate();
    }
};

TEST_F(MenuTest, ToggleChangesBeforeItsCallbackAndTheAdvanceCanBeTurnedOff) {
    std::vector<unsigned> seen;
    auto make = [&](MenuItemToggle* t) {
        for (int i = 0; i < 3; ++i) t->addSubItem(MenuItemImage::create("btn.png", "btn_hui.png", "btn_off.png"));
        // Records the index as seen from inside the callback, which reveals whether the face
        // changed before or after it.
        t->setCallback([&seen](Ref* s) { seen.push_back(static_cast<MenuItemToggle*>(s)->getSelectedIndex()); });
        t->setPosition(320, 400);
        return t;
    };
    auto* toggle = createAutoreleased<NoAdvanceToggle>();
    make(toggle);
    scene->addChild(Menu::create({toggle}));
    toggle->setSelectedIndex(2);
    tap(320, 400);
    // With three faces, the one after index 2 is (2 + 1) % 3 = 0.
    EXPECT_EQ(seen, (std::vector<unsigned>{0}));  // wrapped to 0 before the callback
    EXPECT_TRUE(toggle->getSubItems()[0]->isVisible());
    EXPECT_FALSE(toggle->getSubItems()[2]->isVisible());

    toggle->autoChange = false;
    toggle->setSelectedIndex(2);
    tap(320, 400);
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 2}));  // face kept, callback ran

    toggle->autoChange = true;
    toggle->setEnabled(false);
    // autoChange is on again, so this takes the toggle's own path, which must check the enabled
    // state before it advances.
    toggle->activate();  // disabled: neither face change nor callback
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    EXPECT_EQ(seen.size(), 2u);
    auto* face = static_cast<MenuItemSprite*>(toggle->getSelectedItem());
    // Disabling the toggle reaches its current face as well, which then shows its disabled
    // picture.
    EXPECT_EQ(face->getShownImage(), face->getDisabledImage());
    // A null entry in the item list makes the whole creation fail.
    EXPECT_EQ(MenuItemToggle::createWithCallback(nullptr, {nullptr}), nullptr);
}

TEST_F(MenuTest, ItemKindsFollowTheCreateConvention) {
    EXPECT_EQ(MenuItemImage::create("missing.png", "btn_hui.png"), nullptr);
    // Only the normal picture is required. Without a pressed picture the item still exists, takes
    // its size from the normal one, and returns null for the selected image.
    MenuItemImage* noPressed = MenuItemImage::create("btn.png", "missing.png");
    ASSERT_NE(noPressed, nullptr);
    EXPECT_EQ(noPressed->getSelectedImage(), nullptr);
    EXPECT_EQ(noPressed->getContentSize(), Size(100, 60));
    noPressed->setOpacity(100);  // a dimmed button shows dimmed
    EXPECT_EQ(noPressed->getNormalImage()->getDisplayedOpacity(), 100);
    EXPECT_EQ(MenuItemLabel::create(nullptr), nullptr);

    Label* name = Label::createWithSystemFont("Mina", "Arial", 35);
    name->setColor(Color3B(1, 2, 3));
    int presses = 0;
    MenuItemLabel* item = MenuItemLabel::create(name, [&](Ref*) { ++presses; });
    EXPECT_EQ(item->getContentSize(), name->getContentSize());
    item->setDisabledColor(Color3B::WHITE);
    item->setEnabled(false);
    EXPECT_EQ(name->getColor(), Color3B::WHITE);
    item->activate();
    EXPECT_EQ(presses, 0);
    item->setEnabled(true);
    // Enabling brings back the colour the label had before it was disabled, not a default.
    EXPECT_EQ(name->getColor(), Color3B(1, 2, 3));
    item->activate();
    EXPECT_EQ(presses, 1);
    item->setTag(7);
    Menu* menu = Menu::create({item, noPressed});
    // Items become plain children of the menu, so tag lookup and the scene dump find them.
    EXPECT_EQ(menu->getChildByTag(7), item);
    std::string dump = dumpSceneGraph(menu);
    EXPECT_NE(dump.find("MenuItemLabel tag=7"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"Mina\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace engine::test
