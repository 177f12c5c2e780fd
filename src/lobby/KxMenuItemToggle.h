#pragma once
// The engine's toggle item with a switch for the automatic advance to the next
// face on a press; with it off only the owner's code decides which face shows.
#include <vector>

#include "engine/ui/MenuItem.h"

class KxMenuItemToggle : public engine::MenuItemToggle {
public:
    static KxMenuItemToggle* createWithCallback(Callback callback, const std::vector<engine::MenuItem*>& items);

    void setAutoChange(bool on) { mAutoChange = on; }
    bool isAutoChange() const { return mAutoChange; }
    void activate() override;

    const char* getDescriptionKind() const override { return "KxMenuItemToggle"; }

private:
    bool mAutoChange = true;
};
