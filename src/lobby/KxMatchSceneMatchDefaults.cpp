// Stand-ins for the matching operations that the lobby's buttons and dialogs
// reach, for builds without the matching sources; those define the same
// operations, and their definitions take the place of these at link time.
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMenuItemToggle.h"

__attribute__((weak)) void KxMatchScene::menuRandPressed(engine::Ref*) {}
__attribute__((weak)) void KxMatchScene::menuFRandPressed(engine::Ref*) {}
__attribute__((weak)) void KxMatchScene::menuReadyPressed(engine::Ref*) {}
__attribute__((weak)) void KxMatchScene::setRandomMenuIndex(int face) {
    if (mRandomToggle) mRandomToggle->setSelectedIndex(static_cast<unsigned>(face));
}
__attribute__((weak)) void KxMatchScene::reportLayerQuit(int, const std::string&) {
    if (!mReportOpen) return;
    mReportOpen = false;
    mBusy = false;
    resetAnimate();
}
__attribute__((weak)) void KxMatchScene::removePerpareVideoLayer() { mPrepareVideoLayer = nullptr; }
__attribute__((weak)) void KxMatchScene::updatePerpareVideoHead(const std::string&) {}
