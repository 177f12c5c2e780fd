/*
 * Keeps the text and the cell size beside an engine atlas label, so the node has both a text and a
 * size even when the strip does not load. A change of text runs through setString, which updates
 * the stored text, the atlas child and the content size together.
 */
#include "src/lobby/KxDigitLabel.h"

#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/nodes/SceneDump.h"
#include "engine/text/LabelAtlas.h"

KxDigitLabel* KxDigitLabel::create(const std::string& text, const std::string& strip, int cellWidth, int cellHeight) {
    return engine::createAutoreleased<KxDigitLabel>(text, strip, cellWidth, cellHeight);
}

bool KxDigitLabel::init(const std::string& text, const std::string& strip, int cellWidth, int cellHeight) {
    if (!Node::init()) return false;
    mStrip = strip;
    mCellWidth = cellWidth;
    mCellHeight = cellHeight;
    mAtlas = engine::LabelAtlas::create(text, strip, cellWidth, cellHeight, '0');
    if (mAtlas) {
        mAtlas->setAnchorPoint(engine::Vec2(0, 0));
        addChild(mAtlas);
    }
    setString(text);
    return true;
}

void KxDigitLabel::setString(const std::string& text) {
    mText = text;
    if (mAtlas) mAtlas->setString(text);
    fitSize();
}

void KxDigitLabel::setNumber(int n) {
    // The longest 32-bit number, "-2147483648", takes 11 characters and the terminator, so 16
    // bytes never cut it.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    setString(text);
}

void KxDigitLabel::fitSize() {
    // Without the atlas, "120" in 23 × 43 cells gives 69 × 43.
    setContentSize(mAtlas ? mAtlas->getContentSize()
                          : engine::Size(float(mText.size()) * float(mCellWidth), float(mCellHeight)));
}

std::string KxDigitLabel::getDescriptionDetail() const {
    return "text=" + engine::dumpQuote(mText) + " strip=" + engine::dumpQuote(mStrip) + (mAtlas ? "" : " missing");
}
