#pragma once
// A one-line text field on a nine-slice background. A tap on it (or
// openKeyboard) starts editing: it becomes the TextInput's target, which is how
// the keyboard, tests and the simulated player type into it. The text is bytes;
// the maximum length counts characters (lenient UTF-8) and typing past it is
// refused, keeping what fits.
#include "engine/nodes/Scale9Sprite.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class EditBox;
class Label;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) {}
};

class EditBox : public Node {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go };

    // background may be null (no picture).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    // Null when the background picture cannot be loaded.
    static EditBox* create(const Size& size, const std::string& backgroundFile);
    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text);  // cut to the maximum length; no delegate call
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name) { setFont(name, fontSize_); }
    void setFontSize(float size) { setFont(fontName_, size); }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color);
    // Characters at most; 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    // Not retained; clear it before the delegate goes.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    Scale9Sprite* getBackground() const { return background_; }
    // The label showing the text (or the placeholder).
    Label* getTextLabel() const { return label_; }

    // Starts editing as if the box had been touched; the delegate hears the start.
    void openKeyboard();
    // Ends editing; the delegate hears the end.
    void closeKeyboard();
    bool isEditing() const { return editing_; }

    // ---- typing (TextInput forwards here while this box edits)
    // Inserts at the end what fits under the maximum length. A line feed presses
    // return instead (every mode here is one line). False when nothing changed.
    bool insertText(const std::string& bytes);
    // Removes the last character. False when the text was empty.
    bool deleteBackward();
    // The return key: the delegate's return notice, then editing ends.
    void pressReturn();

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    const char* getDescriptionKind() const override { return "EditBox"; }
    std::string getDescriptionDetail() const override;

    EditBox() = default;
    ~EditBox() override;

private:
    void refreshLabel();
    void textChanged();

    Scale9Sprite* background_ = nullptr;
    Label* label_ = nullptr;
    RefPtr<TouchListener> listener_;
    EditBoxDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::SingleLine;
    InputFlag inputFlag_ = InputFlag::None;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    bool editing_ = false;
};

// The keyboard: where typed text goes. One edit box at a time is its target.
class TextInput {
public:
    static TextInput& instance();
    EditBox* getTarget() const { return target_; }
    bool isKeyboardShown() const { return target_ != nullptr; }
    // Typing into the target; false (nothing happens) without one.
    bool type(const std::string& bytes);
    bool backspace();
    bool pressReturn();

private:
    friend class EditBox;
    TextInput() = default;
    EditBox* target_ = nullptr;
};

}  // namespace engine
