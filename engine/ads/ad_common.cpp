/*
 * Maps placement names to ad kinds by exact match and records `ad` events, or nothing when the
 * trace is null. AdStandIn records before it acts, so a call that changes nothing is still logged.
 */
#include "ad_common.h"

#include "engine/trace.h"

namespace engine {

std::optional<AdKind> placementKind(const std::string& placement) {
    if (placement == "BannerAd") return AdKind::Banner;
    if (placement == "FullAd") return AdKind::Full;
    if (placement == "RewardedAd") return AdKind::Rewarded;
    return std::nullopt;
}

void AdEvents::init(const char* module) {
    if (trace_) trace_->record("ad", {{"source", "admob"}, {"op", "init"}, {"module", module}});
}

void AdEvents::call(const char* op, const std::string& placement) {
    if (trace_) trace_->record("ad", {{"source", "admob"}, {"op", op}, {"placement", placement}});
}

void AdEvents::listener() {
    if (trace_) trace_->record("ad", {{"source", "admob"}, {"op", "listener"}});
}

}  // namespace engine
