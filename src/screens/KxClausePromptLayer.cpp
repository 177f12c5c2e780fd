#include "src/screens/KxClausePromptLayer.h"

#include "engine/base/Ref.h"

KxClausePromptLayer* KxClausePromptLayer::create() { return engine::createAutoreleased<KxClausePromptLayer>(); }

bool KxClausePromptLayer::init() { return Layer::init(); }
