// The web page's game. main() only hands over to the page (velorine_page.js), which opens the
// host and then calls one turn of it per animation frame, or plays the autoplay when the page
// is index.html?autoplay. The calls the page makes are exported, so that a turn may wait for a
// file and resume: the page holds the host between them and closes it when the game has ended.

#include <emscripten.h>

#include <iterator>
#include <memory>
#include <optional>

#include "app/globals.h"

#include "page.h"
#include "web_host.h"

using velorine::web::WebHost;

extern "C" {

// The host, or null when the page has no usable WebGL or a bad address (said on the console).
// The page owns it until it closes it.
EMSCRIPTEN_KEEPALIVE void* velorine_web_open() {
    const std::optional<velorine::web::PageOptions> options = velorine::web::pageOptions();
    if (!options) return nullptr;
    return WebHost::open(*options).release();
}

// A level's video lock is gone (the game's LVLVIDCHK), for the page's tests.
EMSCRIPTEN_KEEPALIVE int velorine_web_video_unlocked(int level) {
    return level >= 0 && level < static_cast<int>(std::size(LVLVIDCHK)) && LVLVIDCHK[level];
}

// 0 once the game has ended itself.
EMSCRIPTEN_KEEPALIVE int velorine_web_turn(void* host) {
    return static_cast<WebHost*>(host)->frame() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velorine_web_back(void* host) {
    static_cast<WebHost*>(host)->back();
}

EMSCRIPTEN_KEEPALIVE void velorine_web_close(void* host) {
    std::unique_ptr<WebHost> owned(static_cast<WebHost*>(host));
}

EMSCRIPTEN_KEEPALIVE int velorine_web_autoplay() {
    return velorine::web::playAutoplay();
}

}  // extern "C"

int main() {
    velorine_page_run();
    return 0;
}
