// What the window refuses to open with, before it opens anything.

#include <gtest/gtest.h>

#include "host.h"

using velorine::DesktopOptions;
using velorine::desktop::DesktopHost;
using velorine::desktop::OpenFailure;

namespace {

TEST(DesktopOpen, BadOptionsFailWithTheirExitCodeAndOneLine) {
    // getenv returns null for an unset variable, which std::string must not be built from. Unset
    // and empty both become "", and the assertion below then fails the test.
    const std::string assets = std::getenv("VELORINE_ASSETS") ? std::getenv("VELORINE_ASSETS") : "";
    ASSERT_FALSE(assets.empty());
    struct Case {
        // Filled by position: assets, store, ads, then the window's width and height. A path that
        // cannot be found exits with 1, an option value that cannot be used with 2.
        DesktopOptions options;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"/nonexistent/pack", "", "", 576, 768}, 1, "asset folder /nonexistent/pack not found"},
        {{assets, "/tmp/velorine_open_test.store", "admob:video", 576, 768}, 2, "video"},
        {{assets, "/nonexistent/folder/store", "", 576, 768}, 1, "/nonexistent/folder"},
        {{assets, "/tmp/velorine_open_test.store", "", 0, 768}, 2, "window size"},
    };
    for (const Case& c : cases) {
        OpenFailure failure;
        // Expectations rather than assertions, so one failing row does not hide the rest.
        EXPECT_EQ(DesktopHost::open(c.options, &failure), nullptr) << c.says;
        EXPECT_EQ(failure.exitCode, c.exitCode) << c.says;
        EXPECT_NE(failure.message.find(c.says), std::string::npos) << failure.message;
        EXPECT_EQ(failure.message.find('\n'), std::string::npos) << failure.message;
    }
}

}  // namespace
