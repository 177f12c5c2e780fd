/*
 * Places a backdrop by its own size and switches a layer's touch listener; both work only on the
 * nodes passed in and keep no state.
 */
#include "src/screens/KxScreenPictures.h"

engine::Sprite* kxAddBackdrop(engine::Node* parent, const std::string& file, int z) {
    engine::Sprite* sprite = kxSprite(file, engine::Size(640, 1136));
    sprite->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    parent->addChild(sprite, z);
    return sprite;
}

void kxSwallowTouches(engine::Layer* layer, bool on) {
    if (!on) {
        layer->setTouchEnabled(false);
        return;
    }
    // A layer already listening keeps the mode it has. Otherwise mode and swallowing are set
    // before touches are switched on, so the listener starts with both.
    if (layer->isTouchEnabled()) return;
    layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
    layer->setSwallowsTouches(true);
    layer->setTouchEnabled(true);
}
