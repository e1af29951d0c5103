// `velorine play`: the game in a desktop window, through the desktop host.

#include "commands.h"
#include "options.h"
#include "paths.h"

#ifdef VELORINE_HAS_DESKTOP
#include "desktop/desktop.h"
#endif

namespace cli {

int runPlay(const Args& args) {
    const Options opts(args, {"assets", "store", "ads", "window", "record", "log"}, 0, {"hints"});
    int width = 576, height = 768;
    if (auto w = opts.get("window")) std::tie(width, height) = parseWindowSize(*w);
#ifdef VELORINE_HAS_DESKTOP
    // The host checks the folder, the store and the ad list itself, with the same exit codes.
    return velorine::runDesktop(velorine::DesktopOptions{
        opts.get("assets", defaultAssetDir()), opts.get("store", ""), opts.get("ads", ""), width,
        height, opts.has("hints"), opts.get("record", ""), opts.get("log", "")});
#else
    complain("play", "the desktop host is not built into this velorine (no platform/desktop)");
    return 1;
#endif
}

}  // namespace cli
