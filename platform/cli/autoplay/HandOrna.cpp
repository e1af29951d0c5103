// Level 13: every hand ornament tried on, page by page, then Next.

#include "Jewellery.h"

namespace cli::autoplay {

bool playHandOrna(Player& p) {
    return playJewellery(p, "HandOrnaP%d.png", "HandOrnaU%d.png");
}

}  // namespace cli::autoplay
