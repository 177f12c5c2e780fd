#pragma once
// The game's application: the engine's launch, background and foreground
// callbacks. At launch it sets up the screen, the frame rate, the resource
// folders and the text region and runs the first scene.
#include <functional>

#include "engine/scene/Application.h"
#include "src/data/KxLocalize.h"

namespace engine {
class Scene;
}

class PindrokeApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The resource folders, in search order.
    static const char* const kSearchFolders[8];
    static KxRegion regionForLanguage(engine::LanguageType language);

    // The first scene: the welcome scene of a cold start unless another is given
    // (null gives the welcome scene back). A factory that makes no scene leaves
    // an empty scene, which the log reports.
    static void setFirstSceneFactory(std::function<engine::Scene*()> factory);
    // Connects the player's local stores to the sound engine and the core module.
    static void wireDataHooks();
};
