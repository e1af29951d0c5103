// The --ads list: which ads each source loads.

#include <gtest/gtest.h>

#include "platform/ad_list.h"

using engine::AdKind;
using velorine::host::AdList;
using velorine::host::javaAdsProperty;
using velorine::host::parseAdList;

namespace {

// Feeds parseAdList() lists it must accept and lists it must refuse, then turns kinds back into
// text with javaAdsProperty(). Entries are parted by semicolons and the kinds within one by
// commas. A good list yields a vector of kinds for each source, a bad one an empty optional and a
// message.
constexpr AdKind B = AdKind::Banner, F = AdKind::Full, R = AdKind::Rewarded;

TEST(AdList, ReadsEachSourcesKinds) {
    struct Case {
        const char* text;
        std::vector<AdKind> admob, java;
    } cases[] = {
        {"admob:banner,full,rewarded;java:banner", {B, F, R}, {B}},
        {"java:rewarded", {}, {R}},
        {"admob:full;admob:banner,full;", {F, B}, {}},  // a source named twice gets both
        {"admob:;java:", {}, {}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<AdList> list = parseAdList(c.text, &error);
        // Stops before an empty optional would be dereferenced below.
        ASSERT_TRUE(list) << c.text << ": " << error;
        // The order counts: "admob:full;admob:banner,full;" gives Full then Banner, as first
        // named, and the second "full" adds nothing.
        EXPECT_EQ(list->admob, c.admob) << c.text;
        EXPECT_EQ(list->java, c.java) << c.text;
    }
}

TEST(AdList, RefusesWhatItCannotRead) {
    struct Case {
        const char* text;
        const char* names;  // what the error must mention
    } cases[] = {
        {"", "empty"},
        {"admob", "SOURCE:KINDS"},
        {"facebook:banner", "facebook"},
        {"admob:banner,video", "video"},
        {"admob:banner,,full", "\"\""},
        {"Admob:banner", "Admob"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseAdList(c.text, &error)) << c.text;
        // The message must quote the offending part. For "admob:banner,,full" that is an empty
        // kind, hence the bare pair of quotes.
        EXPECT_NE(error.find(c.names), std::string::npos) << c.text << ": " << error;
    }
}

TEST(AdList, JavaKindsBecomeTheSidesProperty) {
    EXPECT_EQ(javaAdsProperty({B, F, R}), "banner,full,rewarded");
    EXPECT_EQ(javaAdsProperty({R}), "rewarded");
    EXPECT_EQ(javaAdsProperty({}), "");
}

}  // namespace
