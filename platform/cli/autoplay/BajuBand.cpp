// Level 12: every armband tried on, page by page, then Next.

#include "Jewellery.h"

namespace cli::autoplay {

bool playBajuBand(Player& p) {
    return playJewellery(p, "Baju_Pan%d.png", "Baju_Use%d.png");
}

}  // namespace cli::autoplay
