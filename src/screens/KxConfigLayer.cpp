#include "src/screens/KxConfigLayer.h"

#include "engine/base/Ref.h"

KxConfigLayer* KxConfigLayer::create(KxMatchScene* owner) {
    KxConfigLayer* layer = engine::createAutoreleased<KxConfigLayer>();
    if (layer) layer->mMatchScene = owner;
    return layer;
}

bool KxConfigLayer::init() { return Layer::init(); }

void KxConfigLayer::peerQuit() { removeFromParentAndCleanup(true); }
