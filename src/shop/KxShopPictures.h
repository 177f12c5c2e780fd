#pragma once
// Pictures of the shop, chooser, lucky-box and history screens over the shared
// stand-ins for missing art, with the size the layout expects of each picture.
#include <functional>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "src/util/KxNodes.h"


// The size the layout expects of a picture (localized names by their base name);
// (0, 0) for a name the screens do not know.
engine::Size kxShopPictureSize(const std::string& file);

// A sprite of the file, or an empty one of the expected size.
engine::Sprite* kxShopSprite(const std::string& file);
// Shows the file in an existing sprite; a missing one leaves it empty with the
// expected size (or the given fallback when the name is unknown).
void kxShopSetPicture(engine::Sprite* sprite, const std::string& file, const engine::Size& fallback = {});

// An image button of the files; with a missing normal picture, a button with
// empty faces of the expected size.
engine::MenuItemSprite* kxShopButton(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, engine::MenuItem::Callback callback);
inline engine::MenuItemSprite* kxShopButton(const std::string& normal, const std::string& selected,
                                            engine::MenuItem::Callback callback) {
    return kxShopButton(normal, selected, selected, std::move(callback));
}


// A clipping stencil: the picture, or without it a plain node of the expected
// size (an empty sprite would let nothing through).
engine::Node* kxShopStencil(const std::string& file);

// kxShopSprite of the file at (x, y) in parent.
engine::Sprite* kxShopAddSprite(engine::Node* parent, const std::string& file, float x, float y, int z = 0);

// A touch that may end as a horizontal swipe: where it began, if it began in
// the screen's touch area.
struct KxSwipeTouch {
    bool tracking = false;
    engine::Vec2 start;

    // Tracks the touch when inside; returns inside.
    bool began(const engine::Vec2& at, bool inside) {
        tracking = inside;
        if (inside) start = at;
        return inside;
    }
    // The horizontal move truncated to whole units, when the touch was tracked
    // and ends inside; the touch is no longer tracked afterwards.
    bool ended(const engine::Vec2& at, bool inside, int& dx) {
        const bool counted = tracking && inside;
        tracking = false;
        if (counted) dx = static_cast<int>(at.x - start.x);
        return counted;
    }
};

// A remote avatar at the target size over "headDefault.png"; without that
// picture, an empty node of the target size that still loads nothing.
engine::Node* kxShopAvatar(const std::string& url, const engine::Size& size);
