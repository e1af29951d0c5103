/*
 * Creates the application object and brings the game up to its title scene. Start-up readies the
 * ad services, then the game's ad helpers, and loads the language into MULTILANGNO before the
 * title is built.
 */
#include "app/GameApp.h"

#include <memory>

#include "ads/CustomClass.h"
#include "ads/FacebookAdHelper.h"
#include "app/LevelTable.h"
#include "app/globals.h"
#include "frame/FrameConstants.h"

using namespace engine;

namespace {
// The static owner the native-initialisation hook keeps the application in.
std::unique_ptr<GameApp>& owner() {
    static std::unique_ptr<GameApp> app;
    return app;
}
}  // namespace

namespace velorine {

GameApp& nativeInit() {
    if (Engine::exists())
        Engine::current().system().log(LogPriority::Debug, "main", "nativeInit: creating GameApp");
    // Without this reset the new GameApp would be constructed while the old one was still alive.
    owner().reset();
    owner() = std::make_unique<GameApp>();
    return *owner();
}

GameApp* application() {
    return owner().get();
}

}  // namespace velorine

Application::GlAttributes GameApp::glContextAttributes() {
    return GlAttributes{8, 8, 8, 8, 24, 8, 0};
}

bool GameApp::applicationDidFinishLaunching() {
    Engine& e = Engine::current();
    e.ads().initAdmob();
    e.ads().initAds();
    Director& d = e.director();
    d.setDisplayStats(false);
    d.setAnimationInterval(1.0 / 60);
    d.setDesignSize(kDesignSize);

    CustomClass::init();
    FacebookAdHelper::init();

    Store& store = e.store();
    // The flag is true on every start except the first: a missing key reads as false, and that
    // branch stores language 6 and sets it.
    if (store.getBool("FIRSTTIME", false)) {
        MULTILANGNO = store.getInt("MULTILANGNO", 0);
        store.flush();
    } else {
        store.setBool("FIRSTTIME", true);
        store.setInt("MULTILANGNO", 6);
        store.flush();
        MULTILANGNO = store.getInt("MULTILANGNO", 0);
    }

    IPhone5 = true;
    e.audio().playMusic("BGMUSIC.mp3", true);
    e.audio().setMusicVolume(0.2f);
    d.runWithScene(buildTitle());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Engine::current().director().stopAnimation();
}
void GameApp::applicationWillEnterForeground() {
    Engine::current().director().startAnimation();
}

void GameApp::SetSceneScaleOnaAd(Node*) {
    // Callers repeat this many times a second, so a banner already up must end the call here.
    if (ISBANNERVISIBLE) return;
    banner::show();
}
