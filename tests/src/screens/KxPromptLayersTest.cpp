// The terms prompt and the rating prompt.
#include "engine/data/UserDefaults.h"
#include "src/data/KxDataHooks.h"
#include "src/screens/KxAppCommentLayer.h"
#include "src/screens/KxClausePromptLayer.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

// Puts a prompt on a running lobby, answers it, and checks the stored flag, the shell calls and
// whether the prompt has left the lobby. A test sets lobby before it uses the helpers, since they
// read it.
class KxPromptLayersTest : public ScreenModuleTest {
protected:
    bool isChild(engine::Node* node) const { return node->getParent() == lobby; }
    // The lobby's first child of the kind.
    template <class T>
    T* child() {
        // Gives null when the lobby holds no such layer, so callers check the result before using
        // it.
        for (engine::Node* n : lobby->getChildren()) {
            if (auto* t = dynamic_cast<T*>(n)) return t;
        }
        return nullptr;
    }
    KxMatchScene* lobby = nullptr;
};

TEST_F(KxPromptLayersTest, TheTermsPromptStoresEachAnswerThroughTheLobbyAndGoes) {
    for (bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        lobby = showLobby();
        // Starts from the opposite answer, so a prompt that stored nothing would fail the checks
        // below.
        KxClearData::instance()->setIsAgreeClause(!agree);
        lobby->showClausePromptLayer();
        KxClausePromptLayer* prompt = child<KxClausePromptLayer>();
        ASSERT_NE(prompt, nullptr);
        // An answer takes the prompt out of the lobby, which could destroy it. This reference
        // keeps it readable for isChild() afterwards.
        engine::RefPtr<KxClausePromptLayer> keep(prompt);
        steps(1);
        EXPECT_TRUE(lobby->isBusy());
        EXPECT_EQ(prompt->getOpacity(), 200);
        EXPECT_EQ(prompt->getAgreeItem()->getPosition(), engine::Vec2(190, 250));
        EXPECT_EQ(prompt->getRefuseItem()->getPosition(), engine::Vec2(440, 250));
        // Taps beside the buttons are not the prompt's.
        tapAt(engine::Vec2(20, 1100));
        EXPECT_TRUE(isChild(prompt));
        tap(agree ? prompt->getAgreeItem() : prompt->getRefuseItem());
        EXPECT_FALSE(isChild(prompt));
        EXPECT_EQ(KxClearData::instance()->getIsAgreeClause(), agree);
        // Reads the store itself with the wrong answer as the default, so a key that was not
        // written fails too.
        EXPECT_EQ(KxDataHooks::get().store->getBool("isAgreeClause", !agree), agree);
        // A refusal frees the lobby; an acceptance presses random match again at once.
        if (!agree) EXPECT_FALSE(lobby->isBusy());
    }
}

TEST_F(KxPromptLayersTest, TheBackKeyIsNotTheTermsPrompts) {
    lobby = showLobby();
    lobby->showClausePromptLayer();
    KxClausePromptLayer* prompt = child<KxClausePromptLayer>();
    ASSERT_NE(prompt, nullptr);
    // The terms need an answer from one of the two buttons, so the key must leave this prompt in
    // place; the rating prompt is closed by it.
    keyBack();
    EXPECT_TRUE(isChild(prompt));
}

TEST_F(KxPromptLayersTest, ARatingAnswerStoresAtMostNeverAndAsksTheShellAtMostOnce) {
    struct Case {
        const char* answer;
        bool stored;
        int shellCalls;
    };
    // No answer has both effects: "never" stores the flag without calling the shell, "rate" calls
    // the shell without storing. The back key acts like "later" and does neither.
    const Case cases[] = {{"never", true, 0}, {"later", false, 0}, {"rate", false, 1}, {"back", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The first case leaves the flag set, so each round clears it before its lobby starts.
        KxDataHooks::get().store->setBool("AppIsCommet", false);
        bridge->calls.clear();
        lobby = showLobby();
        KxAppCommentLayer* prompt = KxAppCommentLayer::create();
        lobby->addChild(prompt, KxMatchScene::kDialogZOrder);
        engine::RefPtr<KxAppCommentLayer> keep(prompt);
        steps(1);
        tapAt(engine::Vec2(20, 20));  // beside the buttons: nothing
        EXPECT_TRUE(isChild(prompt));
        const std::string answer = c.answer;
        if (answer == "back") {
            keyBack();
        } else {
            tap(answer == "never"   ? prompt->getNeverItem()
                : answer == "later" ? prompt->getLaterItem()
                                    : prompt->getCommetItem());
        }
        EXPECT_FALSE(isChild(prompt));
        // Read on a prompt that has already been removed: it must have stopped taking touches even
        // though the reference keeps the object alive.
        EXPECT_FALSE(prompt->isTouchEnabled());
        EXPECT_EQ(KxClearData::instance()->isAppCommet(), c.stored);
        EXPECT_EQ(calls("gotoAppComment"), c.shellCalls);
    }
}

}  // namespace
}  // namespace screentest
