#include "src/screens/KxWelcomeScene.h"

#include "engine/base/Ref.h"

engine::Scene* KxWelcomeScene::createScene(int mode) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (KxWelcomeScene* layer = create(mode)) scene->addChild(layer);
    return scene;
}

KxWelcomeScene* KxWelcomeScene::create(int mode) { return engine::createAutoreleased<KxWelcomeScene>(mode); }

bool KxWelcomeScene::init(int mode) {
    if (!Layer::init()) return false;
    mMode = mode;
    return true;
}
