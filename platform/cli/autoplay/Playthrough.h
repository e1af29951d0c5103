#pragma once
// The whole game played through, title to the last level and back to the level map, with a
// line per step in the words `velorine autoplay` prints. Both the command and the web page
// play it; each says the lines its own way.

#include <functional>
#include <string>

#include "session.h"

namespace cli::autoplay {

struct Playthrough {
    int completed = 0;     // levels done
    int failures = 0;      // steps that failed, levels included
    bool stopped = false;  // the title or the level map failed, so no level was played
    int screenshots = 0;   // taken, and of those not written
    int failedScreenshots = 0;
};

class Player;

// Launches the session's game and plays it; `say` gets each line (without its newline).
// Screenshots of every screen go to `outDir` when the session renders and it is not empty;
// `onScreen`, when given, sees every screen the run would take a picture of, by its name.
Playthrough playThrough(Session& session, const std::string& outDir,
                        const std::function<void(const std::string&)>& say,
                        const std::function<void(Player&, const std::string&)>& onScreen = {});

}  // namespace cli::autoplay
