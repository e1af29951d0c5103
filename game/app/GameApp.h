#pragma once
// The application object: start-up, background and foreground.

#include "engine/engine.h"

class GameApp : public engine::Application {
  public:
    GlAttributes glContextAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Makes sure a banner is on screen; the title and the level map call it every 0.1 s.
    static void SetSceneScaleOnaAd(engine::Node* caller);
};

namespace velorine {
// The native-initialisation hook's work: one log line, then a new GameApp in the static
// owner (an older one is destroyed first). Returns the application for the host.
GameApp& nativeInit();
// The application the hook made, or null.
GameApp* application();
}  // namespace velorine
