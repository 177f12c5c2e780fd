/*
 * Walks the report dialog through its three pages over a running lobby: typing the check code,
 * confirming the report and choosing a reason. open() builds a fresh lobby and dialog and must
 * come first, as the other helpers work on those members. Buttons are found by their position on
 * the current page, so a page's helpers fit only while that page is shown. At the end of a road
 * the dialog leaves the lobby, and its outcome is read from the object that keep still holds.
 */
#include "engine/base/Random.h"
#include "engine/nodes/LayerColor.h"
#include "src/screens/KxReportLayer.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

class KxReportLayerTest : public ScreenModuleTest {
protected:
    KxReportLayer* open() {
        lobby = showLobby();
        dialog = KxReportLayer::create();
        // Set before adding, so the dialog knows its lobby by the time it becomes a child.
        dialog->setMatchScene(lobby);
        lobby->addChild(dialog, KxMatchScene::kDialogZOrder);
        // Holds the dialog after it has left the lobby; the next open() lets the previous one go.
        keep = dialog;
        // The shade starts fully transparent.
        EXPECT_EQ(dialog->getShadeLayer()->getOpacity(), 0);
        steps(1);
        return dialog;
    }
    void type(const std::string& text) {
        dialog->getCodeBox()->openKeyboard();
        // Deletes until backspace() reports that nothing was left. Without this, texts typed one
        // after another would add up in the box.
        while (engine::TextInput::instance().backspace()) {
        }
        engine::TextInput::instance().type(text);
    }
    bool isOpen() const { return dialog->getParent() == lobby; }
    // The first menu item of the current page at the position.
    engine::MenuItem* itemAt(const engine::Vec2& at) {
        for (engine::Node* child : dialog->getContentLayer()->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                for (engine::Node* item : menu->getChildren()) {
                    // Exact comparison works because the positions are whole numbers. With no
                    // match the result is null, for which tap() records a failure and returns, and
                    // the test carries on.
                    if (item->getPosition() == at) return dynamic_cast<engine::MenuItem*>(item);
                }
            }
        }
        return nullptr;
    }
    // The page's buttons.
    void confirmCheck() { tap(itemAt(engine::Vec2(210, 460))); }
    void cancelCheck() { tap(itemAt(engine::Vec2(430, 460))); }
    void confirmReport() { tap(itemAt(engine::Vec2(210, 360))); }
    void cancelReport() { tap(itemAt(engine::Vec2(430, 360))); }
    // Reasons 0 to 3 go down the page 110 apart, at y 731, 621, 511 and 401.
    void reason(int i) { tap(itemAt(engine::Vec2(318, 731 - 110 * i))); }

    KxMatchScene* lobby = nullptr;
    KxReportLayer* dialog = nullptr;
    engine::RefPtr<KxReportLayer> keep;
};

TEST_F(KxReportLayerTest, CodesAreDigitLetterDigitLetterAndASeedReplaysThem) {
    // Seeded before open(), because opening already draws the first code.
    engine::Random::instance().seed(17);
    open();
    // A copy, since the loop replaces the dialog's code a thousand times.
    const std::string first = dialog->getCheckCode();
    const std::string alphabet = KxReportLayer::kCodeAlphabet;
    for (int n = 0; n < 1000; ++n) {
        dialog->changeVerifyPressed(nullptr);
        const std::string& code = dialog->getCheckCode();
        const std::string& label = dialog->getCodeLabelText();
        ASSERT_EQ(code.size(), 4u);
        ASSERT_EQ(label.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // The label holds each character as its alphabet index counted up from '0': ';' is 59
            // - 48 = 11 and means alphabet[11]. A character below '0' wraps to a huge unsigned
            // value and fails the range check.
            const std::size_t glyph = static_cast<unsigned char>(label[i]) - '0';
            ASSERT_LT(glyph, alphabet.size());
            EXPECT_EQ(alphabet[glyph], code[i]);
            if (i % 2 == 0) {
                EXPECT_LT(glyph, 10u) << code;
            } else {
                EXPECT_GE(glyph, 10u) << code;
            }
        }
    }
    // From this release until open() assigns it anew, dialog must not be used.
    keep.reset();
    engine::Random::instance().seed(17);
    open();
    EXPECT_EQ(dialog->getCheckCode(), first);
}

TEST_F(KxReportLayerTest, OnlyTheExactCodeEnablesConfirm) {
    open();
    EXPECT_EQ(dialog->getCodeBox()->getText(), "");
    EXPECT_FALSE(dialog->getConfirmItem()->isEnabled());
    const std::string code = dialog->getCheckCode();
    std::string upper = code;
    // Position 1 holds a letter, here turned to upper case: 'b' gives 98 - 97 + 65 = 66, which is
    // 'B'. The box must not accept it in place of the lower case one.
    upper[1] = static_cast<char>(upper[1] - 'a' + 'A');
    struct Case {
        std::string typed;
        bool enabled;
    };
    // The code with an extra x still passes because the fifth character is not taken. The empty
    // text has to stay last, as the size check after the loop depends on it.
    const Case cases[] = {{code, true}, {upper, false}, {code.substr(0, 3), false}, {code + "x", true}, {"", false}};
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(dialog->getConfirmItem()->isEnabled(), c.enabled) << c.typed;
    }
    EXPECT_EQ(dialog->getCodeBox()->getText().size(), 0u);
    type(code + "x");
    EXPECT_EQ(dialog->getCodeBox()->getText(), code);  // four characters at most
    // 40 frames, about 0.67 s, are enough for the shade to go from 0 to 200.
    steps(40);
    EXPECT_EQ(dialog->getShadeLayer()->getOpacity(), 200);
}

TEST_F(KxReportLayerTest, ANewCodeDisablesConfirmUnlessItIsTheSame) {
    open();
    type(dialog->getCheckCode());
    const std::string typed = dialog->getCheckCode();
    tap(itemAt(engine::Vec2(320, 700)));
    // The new code is random and may equal the old one, so the expected state is worked out from
    // the two codes instead of being fixed as disabled.
    EXPECT_EQ(dialog->getConfirmItem()->isEnabled(), dialog->getCheckCode() == typed);
}

TEST_F(KxReportLayerTest, EachRoadEndsWithOneOutcome) {
    enum Road { CancelCheck, CancelReport, BesideReport, BesideReason, Reason2 };
    struct Case {
        Road road;
        int button;
        const char* reason;
    };
    // Giving up leaves button -1 and no reason, whichever page it happens on. Choosing reason 2
    // sets button 0 and the text of key "2" in region 1.
    const Case cases[] = {{CancelCheck, -1, ""},
                          {CancelReport, -1, ""},
                          {BesideReport, -1, ""},
                          {BesideReason, -1, ""},
                          {Reason2, 0, "2@1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        open();
        if (c.road == CancelCheck) {
            tapAt(engine::Vec2(20, 20));  // the check page leaves such touches to the lobby
            EXPECT_TRUE(isOpen());
            cancelCheck();
        } else {
            type(dialog->getCheckCode());
            // Return is pressed before confirming here, while TheReasonsAreTheTextsOfTheirKeys
            // confirms without it; both ways have to work.
            engine::TextInput::instance().pressReturn();
            confirmCheck();
            // The code page's controls go with the page, so pointers to them must not be kept
            // across confirmCheck().
            EXPECT_EQ(dialog->getCodeBox(), nullptr);
            EXPECT_EQ(dialog->getConfirmItem(), nullptr);
            ASSERT_TRUE(isOpen());
            if (c.road == CancelReport) cancelReport();
            // On the report and reason pages a touch beside the buttons closes the dialog, unlike
            // on the check page.
            if (c.road == BesideReport) tapAt(engine::Vec2(20, 20));
            if (c.road == BesideReason || c.road == Reason2) {
                confirmReport();
                ASSERT_TRUE(isOpen());
                if (c.road == BesideReason) tapAt(engine::Vec2(20, 20));
                if (c.road == Reason2) reason(2);
            }
        }
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(dialog->getOutcomeButton(), c.button);
        EXPECT_EQ(dialog->getOutcomeReason(), c.reason);
        EXPECT_FALSE(dialog->isTouchEnabled());
    }
}

TEST_F(KxReportLayerTest, TheReasonsAreTheTextsOfTheirKeys) {
    for (int i = 0; i < 4; ++i) {
        // Each reason needs a new dialog, because choosing one closes it.
        open();
        type(dialog->getCheckCode());
        confirmCheck();
        confirmReport();
        reason(i);
        EXPECT_EQ(dialog->getOutcomeReason(), std::to_string(i) + "@1");
    }
}

TEST_F(KxReportLayerTest, TheBackKeyIsNotTheDialogs) {
    open();
    keyBack();
    EXPECT_TRUE(isOpen());
}

}  // namespace
}  // namespace screentest
