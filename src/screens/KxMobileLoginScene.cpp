#include "src/screens/KxMobileLoginScene.h"

#include "engine/base/Ref.h"

engine::Scene* KxMobileLoginScene::createScene(bool flag) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (KxMobileLoginScene* layer = create(flag)) scene->addChild(layer);
    return scene;
}

KxMobileLoginScene* KxMobileLoginScene::create(bool flag) {
    return engine::createAutoreleased<KxMobileLoginScene>(flag);
}

bool KxMobileLoginScene::init(bool flag) {
    if (!Layer::init()) return false;
    mFlag = flag;
    return true;
}
