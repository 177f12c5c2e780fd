#include "src/screens/KxCourseLayer.h"

#include "engine/base/Ref.h"

KxCourseLayer* KxCourseLayer::create() { return engine::createAutoreleased<KxCourseLayer>(); }

bool KxCourseLayer::init() { return Layer::init(); }
