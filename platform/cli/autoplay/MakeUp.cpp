// Level 10: an item from each of the eleven categories put on the bride, paging on as the
// categories run out; Next comes in on the last page.

#include <string>

#include "Steps.h"

namespace cli::autoplay {

bool playMakeUp(Player& p) {
    for (int k = 1; k <= 11; ++k) {
        // Three categories a page: 4, 7 and 10 start a new one.
        if (k % 3 == 1 && k > 1 && !turnPage(p, nextPageArrow(p), "category " + std::to_string(k)))
            return false;
        const int n = k % 3 + 1;  // one of the items in sight when the strip arrives
        // The category's label sits inside its button.
        if (!pickFromStrip(p, named("M_BPanObj_%d.png", k), named("M_PanObj%d_%d.png", k, n),
                           named("M_UseObj%d_%d.png", k, n), "category " + std::to_string(k)))
            return false;
    }
    p.screenshot("MakeUp-done");
    return leaveByNext(p);
}

}  // namespace cli::autoplay
