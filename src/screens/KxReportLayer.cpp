#include "src/screens/KxReportLayer.h"

#include "engine/base/Ref.h"

KxReportLayer* KxReportLayer::create() { return engine::createAutoreleased<KxReportLayer>(); }

bool KxReportLayer::init() { return Layer::init(); }
