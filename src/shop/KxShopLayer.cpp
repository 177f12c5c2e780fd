#include "src/shop/KxShopLayer.h"

#include "engine/base/Ref.h"

KxShopLayer* KxShopLayer::create() { return engine::createAutoreleased<KxShopLayer>(); }

bool KxShopLayer::init() { return Layer::init(); }

void KxShopLayer::updateCoins() {}
