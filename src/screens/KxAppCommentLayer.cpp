#include "src/screens/KxAppCommentLayer.h"

#include "engine/base/Ref.h"

KxAppCommentLayer* KxAppCommentLayer::create() { return engine::createAutoreleased<KxAppCommentLayer>(); }

bool KxAppCommentLayer::init() { return Layer::init(); }
