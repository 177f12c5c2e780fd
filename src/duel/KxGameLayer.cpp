#include "src/duel/KxGameLayer.h"

#include "engine/base/Ref.h"

engine::Scene* KxGameLayer::createScene(int kind, int ownCharacter, int peerCharacter, KxGameLayer** outLayer) {
    if (outLayer) *outLayer = nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    KxGameLayer* layer = create(kind, ownCharacter, peerCharacter);
    if (layer) scene->addChild(layer);
    if (outLayer) *outLayer = layer;
    return scene;
}

KxGameLayer* KxGameLayer::create(int kind, int ownCharacter, int peerCharacter) {
    return engine::createAutoreleased<KxGameLayer>(kind, ownCharacter, peerCharacter);
}

bool KxGameLayer::init(int kind, int ownCharacter, int peerCharacter) {
    if (!Layer::init()) return false;
    mPlayerType = kind;
    mOwnCharacter = ownCharacter;
    mPeerCharacter = peerCharacter;
    return true;
}

void KxGameLayer::setBackInvisible() { mBackVisible = false; }
