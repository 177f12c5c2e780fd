// The terms prompt and the rating prompt.
#include "engine/data/UserDefaults.h"
#include "src/data/KxDataHooks.h"
#include "src/screens/KxAppCommentLayer.h"
#include "src/screens/KxClausePromptLayer.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

class KxPromptLayersTest : public ScreenModuleTest {
protected:
    bool isChild(engine::Node* node) const { return node->getParent() == lobby; }
    KxMatchScene* lobby = nullptr;
};

TEST_F(KxPromptLayersTest, TheTermsPromptAnswersOnceAndGoes) {
    struct Case {
        bool agree;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        lobby = showLobby();
        KxClausePromptLayer* prompt = KxClausePromptLayer::create();
        prompt->setMatchScene(lobby);
        lobby->addChild(prompt, KxMatchScene::kDialogZOrder);
        engine::RefPtr<KxClausePromptLayer> keep(prompt);
        steps(1);
        EXPECT_EQ(prompt->getOpacity(), 200);
        EXPECT_EQ(prompt->getAgreeItem()->getPosition(), engine::Vec2(190, 250));
        EXPECT_EQ(prompt->getRefuseItem()->getPosition(), engine::Vec2(440, 250));
        // The back key and taps beside the buttons are not the prompt's.
        keyBack();
        tapAt(engine::Vec2(20, 1100));
        EXPECT_TRUE(isChild(prompt));
        tap(c.agree ? prompt->getAgreeItem() : prompt->getRefuseItem());
        EXPECT_FALSE(isChild(prompt));
    }
}

TEST_F(KxPromptLayersTest, ARatingAnswerStoresAtMostNeverAndAsksTheShellAtMostOnce) {
    struct Case {
        const char* answer;
        bool stored;
        int shellCalls;
    };
    const Case cases[] = {{"never", true, 0}, {"later", false, 0}, {"rate", false, 1}, {"back", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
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
        EXPECT_FALSE(prompt->isTouchEnabled());
        EXPECT_EQ(KxClearData::instance()->isAppCommet(), c.stored);
        EXPECT_EQ(calls("gotoAppComment"), c.shellCalls);
        EXPECT_EQ(static_cast<int>(bridge->calls.size()), c.shellCalls);
    }
}

}  // namespace
}  // namespace screentest
