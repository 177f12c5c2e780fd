#include "src/shop/KxChooseLayer.h"

#include "engine/base/Ref.h"

KxChooseLayer* KxChooseLayer::create() { return engine::createAutoreleased<KxChooseLayer>(); }

bool KxChooseLayer::init() { return Layer::init(); }
