/*
 * Sets up the shared frame for a level number, which must have a table entry, and places Next at
 * once.
 */
#include "levels/BareLevel.h"

#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "frame/SpriteHelper.h"

using namespace engine;

BareLevel::BareLevel(int level) : LevelScene(levelEntry(level)->sceneClass), level_(level) {}

bool BareLevel::init() {
    if (!frameSetUp()) return false;
    tallScreen({});
    setsetting();
    btnNext->setPosition(700, 880);
    return true;
}
