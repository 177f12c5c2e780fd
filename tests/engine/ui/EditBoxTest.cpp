/*
 * Drives edit boxes through the shared keyboard and checks both the stored text and the order of
 * delegate calls. Opening a box makes it the keyboard's target; typed text then passes through the
 * box's length limit to its text, its label and the delegate. The keyboard is a single instance,
 * so one box at a time can be edited and a removed box must let go of it.
 */
#include "engine/ui/EditBox.h"

#include "../graphics/PictureFixtures.h"
#include "../scene/SceneFixture.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Writes each callback as a string into one list, so a test can compare the whole sequence, order
// included.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

class EditBoxTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = runScene();
        pics.png("c1_edit.png", 30, 30);
    }
    // Each call adds another box at the same place, reporting to the same recorder. A test with
    // two boxes therefore cannot tell their calls apart in rec.calls.
    EditBox* codeBox() {
        EditBox* box = EditBox::create(Size(200, 80), "c1_edit.png");
        box->setFontColor(Color3B::WHITE);
        box->setFontSize(54);
        box->setInputMode(EditBox::InputMode::Decimal);
        box->setReturnType(EditBox::KeyboardReturnType::Done);
        box->setMaxLength(4);
        box->setDelegate(&rec);
        box->setPosition(320, 720);
        scene->addChild(box);
        return box;
    }
    PictureFolder pics;
    Scene* scene = nullptr;
    Recorder rec;
};

TEST_F(EditBoxTest, MaxLengthRefusesTheFifthCharacter) {
    EditBox* box = codeBox();
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(200, 80));
    auto& keyboard = TextInput::instance();
    EXPECT_FALSE(keyboard.type("1"));  // not editing yet
    box->openKeyboard();
    EXPECT_EQ(keyboard.getTarget(), box);
    EXPECT_TRUE(keyboard.type("12"));
    EXPECT_TRUE(keyboard.type("3"));
    EXPECT_TRUE(keyboard.type("4x"));   // only "4" fits
    EXPECT_FALSE(keyboard.type("5"));   // refused
    EXPECT_EQ(box->getText(), "1234");
    EXPECT_TRUE(keyboard.backspace());
    EXPECT_EQ(box->getText(), "123");
    // Neither the text typed before opening nor the refused "5" leaves an entry: a change is
    // reported only when the text really changed.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "changed:12", "changed:123", "changed:1234",
                                                   "changed:123"}));
    // Characters, not bytes, count; broken bytes are kept as they are.
    EXPECT_TRUE(keyboard.type("\xE4\xB8\xAD\xFF"));
    EXPECT_EQ(box->getText(), "123\xE4\xB8\xAD");
    EXPECT_EQ(box->getTextLabel()->getString(), "123\xE4\xB8\xAD");
    box->setText("987654");
    EXPECT_EQ(box->getText(), "9876");
}

TEST_F(EditBoxTest, TapOpensTheKeyboardAndReturnClosesIt) {
    EditBox* box = codeBox();
    input().injectTap(Vec2(320, 720));
    steps(1);
    EXPECT_TRUE(box->isEditing());
    TextInput::instance().type("42\n7");  // the line feed is the return key
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "42");
    // The text before the line feed is reported as one change, then come return and end. The "7"
    // is lost because editing has already stopped.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "changed:42", "return", "end"}));
    EXPECT_FALSE(TextInput::instance().isKeyboardShown());
    // A second box takes the keyboard from the first.
    EditBox* other = codeBox();
    box->openKeyboard();
    other->openKeyboard();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(TextInput::instance().getTarget(), other);
}

TEST_F(EditBoxTest, RemovedBoxLeavesTheKeyboardQuietly) {
    EditBox* box = codeBox();
    box->openKeyboard();
    // Drops the "begin" entry, so the empty list below proves that removal sends no "end".
    rec.calls.clear();
    box->removeFromParent();
    steps(1);  // the box is gone
    EXPECT_FALSE(TextInput::instance().type("1"));
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(EditBox::create(Size(10, 10), "missing.png"), nullptr);
    EditBox* plain = EditBox::create(Size(166, 73), static_cast<Scale9Sprite*>(nullptr));
    ASSERT_NE(plain, nullptr);
    plain->setPlaceHolder("code");
    // While the text is empty, the label shows the placeholder.
    EXPECT_EQ(plain->getTextLabel()->getString(), "code");
    plain->setInputFlag(EditBox::InputFlag::Password);
    plain->setText("ab");
    // The password flag changes only what the label shows, with one star for each character.
    EXPECT_EQ(plain->getTextLabel()->getString(), "**");
}

}  // namespace
}  // namespace engine::test
