#include "src/shop/KxRandomRewardsLayer.h"

#include "engine/base/Ref.h"

KxRandomRewardsLayer* KxRandomRewardsLayer::create() { return engine::createAutoreleased<KxRandomRewardsLayer>(); }

bool KxRandomRewardsLayer::init() { return Layer::init(); }
