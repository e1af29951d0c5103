// Level 7: the bride's spa, every tool on every page used to its end, then Next.

#include "Spa.h"

namespace cli::autoplay {

bool playSpaView(Player& p) {
    return playSpa(p, "SpaView");
}

}  // namespace cli::autoplay
