// The table of level drivers by scene class, from Drivers.def.

#include "Player.h"

namespace cli::autoplay {

#define VELORINE_LEVEL_DRIVER(sceneClass, function) bool function(Player&);
#include "Drivers.def"
#undef VELORINE_LEVEL_DRIVER

namespace {

struct Entry {
    std::string_view sceneClass;
    LevelDriver driver;
};

const Entry kDrivers[] = {
#define VELORINE_LEVEL_DRIVER(sceneClass, function) {#sceneClass, &function},
#include "Drivers.def"
#undef VELORINE_LEVEL_DRIVER
};

}  // namespace

LevelDriver driverFor(std::string_view sceneClass) {
    for (const Entry& e : kDrivers)
        if (e.sceneClass == sceneClass) return e.driver;
    return &leaveByNext;
}

}  // namespace cli::autoplay
