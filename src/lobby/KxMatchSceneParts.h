#pragma once
// Small steps shared by the lobby's matching sources. Null nodes are skipped,
// so the steps also work on a lobby built without some of its art.
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/media/KxAudioEngine.h"
#include "src/util/KxNodes.h"

namespace kxmatch {

inline PindrokeModule* module() { return PindrokeModule::getInstance(); }
inline KxClearData* clearData() { return KxClearData::instance(); }
inline void playClick() { KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0); }
inline void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}
inline void setItemEnabled(engine::MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}
inline bool isItemEnabled(const engine::MenuItem* item) { return item && item->isEnabled(); }
inline void setNumber(KxDigitLabel* label, int n) {
    if (label) label->setNumber(n);
}
inline void setText(KxDigitLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace kxmatch
