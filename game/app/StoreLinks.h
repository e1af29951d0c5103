#pragma once
// Where the title screen's store buttons lead: the game's own page (rate) and the maker's list
// of games (more games).

#include <string_view>

namespace store_links {
inline constexpr std::string_view kAppPage =
    "https://play.google.com/store/apps/details?id=com.velorine.weddingstory";
inline constexpr std::string_view kMakerPage =
    "https://play.google.com/store/apps/dev?id=velorine.games";
}  // namespace store_links
