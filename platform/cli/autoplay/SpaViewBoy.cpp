// Level 8: the groom's spa, the trimmer unlocked with a watched video, every tool on every page
// used to its end, then Next.

#include "Spa.h"

namespace cli::autoplay {

bool playSpaViewBoy(Player& p) {
    return playSpa(p, "SpaViewBoy");
}

}  // namespace cli::autoplay
