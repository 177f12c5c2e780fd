/*
 * Puts one full-screen spinner over the running scene and takes it down again. showWaiting first
 * clears any earlier spinner through removeWaiting, then takes a reference of its own and stores
 * the layer in a static pointer; removeWaiting gives that reference back.
 */
#include "src/screens/KxBuyWaitingLayer.h"

#include "engine/nodes/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

KxBuyWaitingLayer* KxBuyWaitingLayer::mButWaitingLayer = nullptr;

void KxBuyWaitingLayer::showWaiting() {
    removeWaiting();
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    KxBuyWaitingLayer* layer = create();
    if (!layer) return;
    // This reference is separate from the parent's, so the pointer stays valid even after the
    // scene holding the layer is destroyed.
    layer->retain();
    mButWaitingLayer = layer;
    if (scene) scene->addChild(layer);
}

void KxBuyWaitingLayer::removeWaiting() {
    KxBuyWaitingLayer* layer = mButWaitingLayer;
    if (!layer) return;
    // Cleared before the removal, so a nested call finds nothing and cannot release twice.
    mButWaitingLayer = nullptr;
    layer->removeFromParentAndCleanup(true);
    layer->release();
}

KxBuyWaitingLayer* KxBuyWaitingLayer::create() { return engine::createAutoreleased<KxBuyWaitingLayer>(); }

bool KxBuyWaitingLayer::init() {
    if (!Layer::init()) return false;
    if (engine::Sprite* wheel = engine::Sprite::create("rewardWaitting.png")) {
        wheel->setPosition(320, 568);
        // One full turn per second, without end.
        wheel->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
        addChild(wheel);
    }
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (engine::Sprite* dim = engine::Sprite::create("msgBoxBg.png")) {
        dim->setPosition(dim->getContentSize().width / 2, dim->getContentSize().height / 2);
        addChild(dim);
    }
    return true;
}

bool KxBuyWaitingLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
