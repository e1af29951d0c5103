// Level 4: a picture from each of the five categories put on the card, then Next.

#include <string>

#include "Steps.h"

namespace cli::autoplay {

namespace {

bool pickFrom(Player& p, int k) {
    // The category's label sits inside its button.
    return pickFromStrip(p, named("CVMBtn_%d.png", k), named("CV_Pan%d_%d.png", k, 2),
                         named("CV_Use%d_%d.png", k, 2), "category " + std::to_string(k));
}

}  // namespace

bool playCardView(Player& p) {
    for (int k = 1; k <= 5; ++k) {
        if (k == 4) {
            // The last two categories are on the panel's second page.
            if (!p.waitFor([&] { return unlocked(p) && nextPageArrow(p); }, 3))
                return p.fail("no next-page arrow");
            p.tap(nextPageArrow(p));
        }
        if (!pickFrom(p, k)) return false;
    }
    p.screenshot("CardView-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
