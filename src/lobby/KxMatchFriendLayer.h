#pragma once
// The friend-code dialog: the player types the four-character code agreed with
// a friend. OK reports the code to the lobby after 0.1 s and remembers it for
// next time; back (button or key) reports the empty text after 0.2 s. The
// lobby hears exactly one report (KxMatchScene::matchFirend), then the dialog
// removes itself.
#include <string>

#include "engine/nodes/LayerColor.h"
#include "engine/ui/EditBox.h"

namespace engine {
class MenuItem;
}
class KxMatchScene;

class KxMatchFriendLayer : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    static constexpr int kCodeLength = 4;
    static constexpr float kOkReportDelay = 0.1f;
    static constexpr float kBackReportDelay = 0.2f;

    // Null when init fails. Autoreleased.
    static KxMatchFriendLayer* createLayer(KxMatchScene* scene);

    explicit KxMatchFriendLayer(KxMatchScene* scene) : mMatchScene(scene) {}
    ~KxMatchFriendLayer() override;
    bool init() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    void okPressed(engine::Ref* sender);
    void backPressed(engine::Ref* sender);
    // Reports the code to the lobby (once) and removes the dialog.
    void matchFriendQuit(const std::string& code);

    engine::EditBox* getEditBox() const { return mEditBox; }
    engine::MenuItem* getOkItem() const { return mOkItem; }
    engine::MenuItem* getBackItem() const { return mBackItem; }
    const std::string& getEnteredCode() const { return mEnteredCode; }
    const char* getDescriptionKind() const override { return "MatchFriendLayer"; }

private:
    engine::EditBox* mEditBox = nullptr;
    KxMatchScene* mMatchScene = nullptr;
    std::string mEnteredCode;
    engine::MenuItem* mOkItem = nullptr;
    engine::MenuItem* mBackItem = nullptr;
    bool mReported = false;
};
