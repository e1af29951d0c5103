#include "menus/HelloWorld.h"

#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "frame/SpriteHelper.h"

using namespace engine;

RefPtr<Scene> HelloWorld::createScene() {
    RefPtr<Scene> scene = Scene::create();
    if (RefPtr<HelloWorld> l = create()) scene->addChild(l);
    return scene;
}

RefPtr<HelloWorld> HelloWorld::create() {
    RefPtr<HelloWorld> l = make<HelloWorld>();
    return l->init() ? l : nullptr;
}

// Placeholder until the title screen is built: Play opens the level map.
bool HelloWorld::init() {
    if (!Layer::init()) return false;
    SH.GetSprite(this, 1, "MSBG.png", {384, 512});
    play_ = SH.GetSprite(this, 1, "MSPlay.png", {145, 525});
    auto touch = TouchListener::create();
    touch->swallow = true;
    touch->onBegan = [this](const Touch& t) {
        if (play_->boundingBox().contains(convertToNodeSpace(t.location)))
            Engine::current().director().replaceScene(buildLevelMap(), 1.0f);
        return true;
    };
    addTouchListener(touch);
    auto keys = KeyListener::create();
    keys->onKeyReleased = [](int code) {
        if (code == kKeyBack) Engine::current().director().end();
    };
    addKeyListener(keys);
    return true;
}
