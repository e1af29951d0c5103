// The AdMob placement an ad kind is configured under, as scripts and sessions name it.

#include "script.h"

namespace cli {

const char* placementOf(engine::AdKind kind) {
    switch (kind) {
        case engine::AdKind::Banner:
            return "BannerAd";
        case engine::AdKind::Full:
            return "FullAd";
        case engine::AdKind::Rewarded:
            return "RewardedAd";
    }
    return "";
}

}  // namespace cli
