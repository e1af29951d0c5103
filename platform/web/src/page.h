#pragma once
// What the host tells the page around the canvas (velorine_page.js), and asks of it.

extern "C" {
// Starts the page's loop, after main() has returned.
void velorine_page_run();
// The first frame is on the canvas.
void velorine_page_ready();
// After every frame drawn: what the page's tests read. `fullScreen` is the placement of the
// full-screen ad showing ("" for none) and `source` whose it is ("admob", "java").
void velorine_page_frame(double frames, double seconds, const char* scene, const char* fullScreen,
                         const char* source, int banner);
// A picture was drawn on the canvas.
void velorine_page_drawn();
// The game set this key in its store.
void velorine_page_store_write(const char* key);
// The value of a parameter of the page's address (malloc'd), or null when it has none.
char* velorine_page_param(const char* name);
// The page was hidden or shown again (sound goes with it).
void velorine_page_hidden(int hidden);
// A line of the autoplay, `level` 1 when it is a level done.
void velorine_page_autoplay_line(const char* line, int level);
void velorine_page_autoplay_end(int completed, int total);
// Hands the browser its loop back until the next animation frame.
void velorine_page_next_frame();
}

namespace velorine::web {

inline void pageReady() {
    velorine_page_ready();
}
inline void pageHidden(bool hidden) {
    velorine_page_hidden(hidden ? 1 : 0);
}

// index.html?autoplay: the whole game played through by the autoplay's drivers, on the page's
// canvas, a line per level on the page and on the console. Returns when it is done.
int playAutoplay();

}  // namespace velorine::web
