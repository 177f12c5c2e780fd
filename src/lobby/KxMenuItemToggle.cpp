#include "src/lobby/KxMenuItemToggle.h"

#include "engine/base/Ref.h"

KxMenuItemToggle* KxMenuItemToggle::createWithCallback(Callback callback, const std::vector<engine::MenuItem*>& items) {
    return engine::createAutoreleasedWith<KxMenuItemToggle>(
        [&](KxMenuItemToggle* toggle) { return toggle->initWithItems(std::move(callback), items); });
}

void KxMenuItemToggle::activate() {
    if (isEnabled() && mAutoChange) advanceSelection();
    MenuItem::activate();
}
