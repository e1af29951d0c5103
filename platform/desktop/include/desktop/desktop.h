#pragma once
// The game in a desktop window: SDL2 with an OpenGL ES 2 context, the engine on its real back
// ends and the Java side on an embedded JVM. The mouse is one finger; Escape and Backspace are
// the back key; F1 shows or hides the hints overlay; F2 saves the recording of the last minutes;
// F3 saves the picture on screen with its frame.

#include <string>

namespace velorine {

struct DesktopOptions {
    std::string assets;  // empty: the placeholder pack the build made
    std::string store;   // empty: "velorine/store" in the user's data directory
    // Which ads load, e.g. "admob:banner,full,rewarded;java:banner"; "none" for no ads.
    // Empty: every kind from both sources, as on a device with a good connection.
    std::string ads;
    int width = 576;  // the window, in screen pixels
    int height = 768;
    bool hints = false;  // start with the hints overlay on (F1 toggles it)
    // The whole session's recording goes to this file at the end. Empty: the last five minutes
    // are kept, and written to the store's folder on F2, a crash or an error end.
    std::string record{};
    std::string log{};  // the event log, as `velorine sim` prints it, goes here; empty: none
};

// Runs until the window closes or the game ends itself. Returns the exit code: 0, 1 when the
// window, the GL context, the asset folder or the store cannot be had, 2 for a bad ad list.
// Errors are one line on stderr.
int runDesktop(const DesktopOptions& options);

}  // namespace velorine
