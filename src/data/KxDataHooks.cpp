/*
 * Hands out one process-wide hook set and falls back to the engine's own settings store.
 */
#include "src/data/KxDataHooks.h"

#include "engine/data/UserDefaults.h"

KxDataHooks& KxDataHooks::get() {
    static KxDataHooks hooks;
    return hooks;
}

engine::UserDefaults& KxDataHooks::userDefaults() const {
    return store ? *store : engine::UserDefaults::instance();
}
