#pragma once
// The entry screens over the core module with a recording shell bridge and a
// recording game server, text tables with the screens' keys, and no pictures
// (every picture falls back to an empty node of its size). Frames are stepped.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "src/lobby/KxMatchScene.h"
#include "src/screens/KxMessageBox.h"
#include "tests/src/core/ModuleFixture.h"

namespace screentest {

class ScreenModuleTest : public coretest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        engine::Application::clearProcessExitRequest();
        writeTables();
        setRegion(kRegionEnglish);
    }
    void TearDown() override {
        // The scenes leave while the module is still there.
        director().reset();
        engine::Application::clearProcessExitRequest();
        ModuleTest::TearDown();
    }

    void setRegion(KxRegion region) {
        KxLocalize::reset();
        KxLocalize::setRegion(region);
    }
    engine::Director& director() { return engine::Director::instance(); }
    engine::EventDispatcher& input() { return director().getEventDispatcher(); }

    // Runs the scene and steps until it is shown.
    void show(engine::Scene* scene) {
        director().runWithScene(scene);
        steps(1);
    }
    // The running scene's top layer as T, or null.
    template <class T>
    T* top() {
        engine::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[0]);
    }
    // A lobby shown as the running scene (its own first-run tutorial already seen).
    KxMatchScene* showLobby() {
        KxClearData::instance()->setIsCourseShow(true);
        show(KxMatchScene::createScene());
        return top<KxMatchScene>();
    }

    // Message boxes anywhere under the node, in drawing order.
    static std::vector<KxMessageBox*> boxes(engine::Node* root) {
        std::vector<KxMessageBox*> out;
        if (!root) return out;
        for (engine::Node* child : root->getChildren()) {
            if (auto* box = dynamic_cast<KxMessageBox*>(child)) out.push_back(box);
            for (KxMessageBox* inner : boxes(child)) out.push_back(inner);
        }
        return out;
    }
    std::vector<KxMessageBox*> boxes() { return boxes(director().getRunningScene()); }

    void tapAt(const engine::Vec2& at) {
        input().injectTouchBegan(0, at);
        input().injectTouchEnded(0, at);
        steps(1);
    }
    // Taps the middle of a node (a button).
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // Taps button i of the only box, after its opening.
    void pressBox(std::size_t i) {
        auto all = boxes();
        ASSERT_EQ(all.size(), 1u);
        tap(all[0]->buttons().at(i));
    }
    void keyBack() {
        input().injectKeyReleased(engine::KeyCode::Back);
        steps(1);
    }

    // The shell calls recorded so far that start with the prefix.
    int calls(const std::string& prefix) const { return bridge->count(prefix); }

    // Texts of the screens' keys, in each region "<key>@<region>".
    void writeTables() {
        const char* keys[] = {"newVersion",
                              "faiedServer",
                              "exitApplication",
                              "config_account",
                              "config_quit",
                              "config_yinyue",
                              "config_yinxiao",
                              "loginFailedTip",
                              "facebookLoginTip",
                              "weChatLoginTip",
                              "0",
                              "1",
                              "2",
                              "3"};
        for (KxRegion region = 0; region < 3; ++region) {
            std::ofstream out(tables_.path() + KxLocalize::tableFile(region));
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
            for (const char* key : keys) {
                out << "<key>" << key << "</key><string>" << key << "@" << region << "</string>\n";
            }
            out << "</dict>\n</plist>\n";
        }
    }

    static constexpr int kFramesPerSecond = 60;
};

}  // namespace screentest
