#include "src/lobby/KxMatchScene.h"

#include "engine/base/Ref.h"

engine::Scene* KxMatchScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (KxMatchScene* layer = create()) scene->addChild(layer);
    return scene;
}

KxMatchScene* KxMatchScene::create() { return engine::createAutoreleased<KxMatchScene>(); }

bool KxMatchScene::init() { return Layer::init(); }

void KxMatchScene::topLayerQuit() { mBusy = false; }
void KxMatchScene::setConfigLayer(KxConfigLayer* layer) { mConfigLayer = layer; }
void KxMatchScene::backScene() {}
void KxMatchScene::courseLayerQuit() { mBusy = false; }
void KxMatchScene::ClausePromptLayerQuit(bool) { mBusy = false; }
void KxMatchScene::reportLayerQuit(int, const std::string&) { mBusy = false; }
void KxMatchScene::shopLayerQuit(bool) { mBusy = false; }
void KxMatchScene::coinChanged() {}
void KxMatchScene::addGlod(int) {}
void KxMatchScene::addPower(int) {}
void KxMatchScene::chooseLayerQuit(int characterIndex) {
    mOwnCharacter = characterIndex;
    mBusy = false;
}
void KxMatchScene::updateShopNew() {}
void KxMatchScene::onUserDataUpdate() {}
