/*
 * Reads a text such as "admob:banner,full;java:rewarded" into one list of ad kinds per source, and
 * writes such a list back as comma-separated names. Parsing splits at semicolons, then at the
 * colon, then at commas, and stops at the first mistake. kindNamed and javaAdsProperty spell the
 * kinds with the same words, so they must change together.
 */
#include "platform/ad_list.h"

#include <algorithm>

namespace velorine::host {

using engine::AdKind;

namespace {

// Empty pieces are kept: "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(sep, start);
        // For the last piece end is npos, and substr cuts the oversized length at the end of the
        // text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::optional<AdKind> kindNamed(const std::string& name) {
    if (name == "banner") return AdKind::Banner;
    if (name == "full") return AdKind::Full;
    if (name == "rewarded") return AdKind::Rewarded;
    return std::nullopt;
}

void addOnce(std::vector<AdKind>& kinds, AdKind k) {
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
}

}  // namespace

AdList allAds() {
    const std::vector<AdKind> all = {AdKind::Banner, AdKind::Full, AdKind::Rewarded};
    return {all, all};
}

// "none" gives an empty list, while an empty text is an error. The error pointer may be null and
// is written only on failure.
std::optional<AdList> parseAdList(const std::string& text, std::string* error) {
    AdList list;
    if (text == "none") return list;
    auto fail = [error](const std::string& why) -> std::optional<AdList> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("the ad list is empty");
    for (const std::string& group : split(text, ';')) {
        if (group.empty()) continue;  // "admob:banner;" is fine
        const auto colon = group.find(':');
        if (colon == std::string::npos)
            return fail("\"" + group + "\" is not SOURCE:KINDS (e.g. admob:banner,full)");
        const std::string source = group.substr(0, colon);
        // A source may come up twice: "admob:banner;admob:full" fills the same list with both
        // kinds.
        std::vector<AdKind>* kinds = source == "admob"  ? &list.admob
                                     : source == "java" ? &list.java
                                                        : nullptr;
        if (!kinds) return fail("unknown ad source \"" + source + "\" (admob or java)");
        const std::string names = group.substr(colon + 1);
        if (names.empty()) continue;  // "java:" loads nothing from Java
        for (const std::string& name : split(names, ',')) {
            // An empty name, as in "banner,,full" or after a trailing comma, matches no kind and
            // is refused.
            const auto kind = kindNamed(name);
            if (!kind) return fail("unknown ad kind \"" + name + "\" (banner, full or rewarded)");
            addOnce(*kinds, *kind);
        }
    }
    return list;
}

std::string javaAdsProperty(const std::vector<AdKind>& kinds) {
    std::string out;
    for (AdKind k : kinds) {
        if (!out.empty()) out += ',';
        out += k == AdKind::Banner ? "banner" : k == AdKind::Full ? "full" : "rewarded";
    }
    return out;
}

}  // namespace velorine::host
