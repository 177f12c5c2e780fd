#pragma once
// The report dialog: a check page (type the four-character code shown as
// pictures), a confirmation page and a page of four reasons. It sends nothing
// itself: the outcome goes once to the lobby that opened it, when still there
// (0 and the reason's text, or -1 and the empty text for cancel), and the
// dialog removes itself. Pointers into a page are cleared when the page goes.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

class KxDigitLabel;

namespace engine {
class LayerColor;
class MenuItem;
}  // namespace engine

class KxMatchScene;

class KxReportLayer : public engine::Layer, public engine::EditBoxDelegate {
public:
    // The code alphabet: the ten digits, then the eight letters.
    static constexpr const char* kCodeAlphabet = "0123456789avjtqpnw";
    static constexpr int kGlyphWidth = 57;
    static constexpr int kGlyphHeight = 90;

    static KxReportLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    KxMatchScene* getMatchScene() const { return mMatchScene; }
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }

    void comfirmReport0Pressed(engine::Ref* sender);
    void cancelReport0Pressed(engine::Ref* sender);
    void changeVerifyPressed(engine::Ref* sender);
    void comfirmReportPressed(engine::Ref* sender);
    void cancelReportPressed(engine::Ref* sender);
    void reportButtonPressed(engine::Ref* sender);
    void changeToReportComfirm();
    void changeToReportChoose();

    const std::string& getCheckCode() const { return mCheckCode; }
    // The text of the code label: '0' + glyph index for each character.
    const std::string& getCodeLabelText() const { return mCodeLabelText; }
    engine::EditBox* getCodeBox() const { return mCodeBox; }
    engine::MenuItem* getConfirmItem() const { return mConfirmItem; }
    engine::LayerColor* getShadeLayer() const { return mShadeLayer; }
    engine::Layer* getContentLayer() const { return mContentLayer; }
    // What the dialog reported when it closed: the button (0 reported, -1
    // cancelled; 1 while open) and the reason.
    int getOutcomeButton() const { return mOutcomeButton; }
    const std::string& getOutcomeReason() const { return mOutcomeReason; }
    const char* getDescriptionKind() const override { return "ReportLayer"; }

protected:
    void newContentLayer();
    // Reports to the owner, then removes the dialog.
    void finish(int button, const std::string& reason);
    void checkTyped(const std::string& text);

    KxMatchScene* mMatchScene = nullptr;
    engine::LayerColor* mShadeLayer = nullptr;
    engine::Layer* mContentLayer = nullptr;
    engine::MenuItem* mConfirmItem = nullptr;
    engine::EditBox* mCodeBox = nullptr;
    KxDigitLabel* mCodeLabel = nullptr;
    std::string mCheckCode;
    std::string mCodeLabelText;  // also kept while the page with the label has gone
    bool mFinished = false;
    int mOutcomeButton = 1;
    std::string mOutcomeReason;
};
