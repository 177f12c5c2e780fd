#pragma once
// A number shown with a digit strip (a character-map label whose first cell is
// "0"). Without the strip the node stays empty but keeps the size the text
// would take (characters × cell width by cell height), and still holds its text.
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelAtlas;
}

class KxDigitLabel : public engine::Node {
public:
    static KxDigitLabel* create(const std::string& text, const std::string& strip, int cellWidth, int cellHeight);
    bool init(const std::string& text, const std::string& strip, int cellWidth, int cellHeight);

    void setString(const std::string& text);
    // The number written with "%d".
    void setNumber(int n);
    const std::string& getString() const { return mText; }
    // The engine label, null when the strip is missing.
    engine::LabelAtlas* getAtlas() const { return mAtlas; }

    const char* getDescriptionKind() const override { return "DigitLabel"; }
    std::string getDescriptionDetail() const override;

private:
    void fitSize();

    engine::LabelAtlas* mAtlas = nullptr;
    std::string mText;
    std::string mStrip;
    int mCellWidth = 0;
    int mCellHeight = 0;
};
