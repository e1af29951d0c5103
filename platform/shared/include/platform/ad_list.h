#pragma once
// The --ads list: which kinds of ad each source manages to load on the desktop, e.g.
// "admob:banner,full,rewarded;java:banner". Sources are "admob" and "java", kinds "banner",
// "full" and "rewarded"; a source named twice gets both lists, a source left out loads nothing,
// and "none" loads nothing at all.

#include <optional>
#include <string>
#include <vector>

#include "engine/ads.h"

namespace velorine::host {

struct AdList {
    std::vector<engine::AdKind> admob;
    std::vector<engine::AdKind> java;
};

// Every kind from both sources.
AdList allAds();
// Null for a malformed list, with what is wrong in *error.
std::optional<AdList> parseAdList(const std::string& text, std::string* error);
// The kinds as the Java side reads them from its "velorine.ads" property: "banner,full".
std::string javaAdsProperty(const std::vector<engine::AdKind>& kinds);

}  // namespace velorine::host
