#include "menus/LevelScreen.h"

#include <string>

#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "frame/SpriteHelper.h"

using namespace engine;

RefPtr<Scene> LevelScreen::createScene() {
    RefPtr<Scene> scene = Scene::create();
    if (RefPtr<LevelScreen> l = create()) scene->addChild(l);
    return scene;
}

RefPtr<LevelScreen> LevelScreen::create() {
    RefPtr<LevelScreen> l = make<LevelScreen>();
    return l->init() ? l : nullptr;
}

// Placeholder until the level map is built: the shown level's button opens it.
bool LevelScreen::init() {
    if (!Layer::init()) return false;
    HLDSCENENO = 1;
    SH.GetSprite(this, 1, "LSBG.png", {384, 512});
    button_ = SH.GetSprite(this, 1, "Lvl_Btn_" + std::to_string(LEVEL) + ".png", {384, 350});
    auto touch = TouchListener::create();
    touch->swallow = true;
    touch->onBegan = [this](const Touch& t) {
        if (button_->boundingBox().contains(convertToNodeSpace(t.location)))
            Engine::current().director().replaceScene(buildLevelScene(LEVEL), 1.0f);
        return true;
    };
    addTouchListener(touch);
    auto keys = KeyListener::create();
    keys->onKeyReleased = [](int code) {
        if (code == kKeyBack) Engine::current().director().replaceScene(buildTitle(), 0.5f);
    };
    addKeyListener(keys);
    return true;
}
