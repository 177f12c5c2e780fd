/*
 * Creates sprites, buttons, armatures and digit labels that still occupy their place when art
 * fails to load. The fallback is an empty node carrying the requested name and a given size, so
 * callers can position it like the real one. kxAddSprite and kxButton build on kxSprite, and the
 * movement helpers accept whatever kxArmature returned. KxDigitLabel holds its own text and cell
 * size, which let it measure itself without an atlas.
 */
#include "src/util/KxNodes.h"

#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/SceneDump.h"
#include "engine/text/LabelAtlas.h"

engine::Sprite* kxSprite(const std::string& file, const engine::Size& fallback) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::Sprite* empty = engine::Sprite::create();
    if (!empty) return nullptr;
    empty->setName(file);
    empty->setContentSize(fallback);
    return empty;
}

engine::Sprite* kxAddSprite(engine::Node* parent, const std::string& file, const engine::Size& fallback, float x,
                            float y, int z) {
    engine::Sprite* sprite = kxSprite(file, fallback);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

void kxSetSprite(engine::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    // Read before the texture change, so that a failed load can restore it.
    const engine::Size size = sprite->getContentSize();
    if (!sprite->setTexture(file)) {
        sprite->setName(file);
        sprite->setContentSize(size);
    }
}

engine::MenuItemSprite* kxButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                 const engine::Size& fallback, engine::MenuItem::Callback callback) {
    engine::Sprite* normalFace = kxSprite(normal, fallback);
    if (!normalFace) return nullptr;
    // Taken from the face, not the fallback: once the normal picture loads, its real size also
    // shapes an empty pressed or disabled face.
    const engine::Size size = normalFace->getContentSize();
    engine::Sprite* pressedFace = kxSprite(pressed, size);
    // An empty name means no disabled face at all, unlike a name that fails to load, which gives
    // an empty sprite.
    engine::Sprite* disabledFace = disabled.empty() ? nullptr : kxSprite(disabled, size);
    return engine::MenuItemSprite::create(normalFace, pressedFace, disabledFace, std::move(callback));
}

engine::Node* kxArmature(const std::string& file, const std::string& name, const engine::Size& fallback) {
    // Armature::create receives just the name, so the file that defines it has to be registered
    // beforehand.
    engine::ArmatureDataManager::instance().addArmatureFileInfo(file);
    if (engine::Armature* armature = engine::Armature::create(name)) return armature;
    engine::Node* empty = engine::Node::create();
    if (!empty) return nullptr;
    empty->setName(name);
    empty->setContentSize(fallback);
    return empty;
}

// Returns false for a null node and for the empty node of kxArmature, since the cast gives null
// for both.
bool kxPlayMovement(engine::Node* node, const std::string& movement) {
    auto* armature = dynamic_cast<engine::Armature*>(node);
    return armature && armature->getAnimation()->play(movement, -1, -1);
}

void kxStopMovement(engine::Node* node) {
    if (auto* armature = dynamic_cast<engine::Armature*>(node)) armature->getAnimation()->stop();
}

KxDigitLabel* KxDigitLabel::create(const std::string& text, const std::string& strip, int cellWidth, int cellHeight,
                                   int firstChar) {
    return engine::createAutoreleased<KxDigitLabel>(text, strip, cellWidth, cellHeight, firstChar);
}

// A failed atlas does not fail the label. The cell size must be stored before setString, because
// fitSize computes from it when there is no atlas.
bool KxDigitLabel::init(const std::string& text, const std::string& strip, int cellWidth, int cellHeight,
                        int firstChar) {
    if (!Node::init()) return false;
    mStrip = strip;
    mCellWidth = cellWidth;
    mCellHeight = cellHeight;
    mAtlas = engine::LabelAtlas::create(text, strip, cellWidth, cellHeight, firstChar);
    if (mAtlas) {
        // Puts the atlas's lower left corner on the label's origin, so the copied content size
        // covers the digits.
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
    // Room enough for "-2147483648", 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    setString(text);
}

// Runs after each text change. Without an atlas every byte counts as one cell: "120" in 20 x 30
// cells measures 60 x 30.
void KxDigitLabel::fitSize() {
    setContentSize(mAtlas ? mAtlas->getContentSize()
                          : engine::Size(float(mText.size()) * float(mCellWidth), float(mCellHeight)));
}

std::string KxDigitLabel::getDescriptionDetail() const {
    return "text=" + engine::dumpQuote(mText) + " strip=" + engine::dumpQuote(mStrip) + (mAtlas ? "" : " missing");
}
