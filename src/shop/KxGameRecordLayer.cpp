#include "src/shop/KxGameRecordLayer.h"

#include "engine/base/Ref.h"

KxGameRecordLayer* KxGameRecordLayer::create() { return engine::createAutoreleased<KxGameRecordLayer>(); }

bool KxGameRecordLayer::init() { return Layer::init(); }
