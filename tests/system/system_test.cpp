/*
 * Checks which addresses count as web addresses and what the headless and desktop systems do with
 * messages, addresses and log lines. Two tables of addresses feed both the direct isWebUrl test
 * and the openUrl tests, so the rule and its use are held to the same cases. The desktop tests put
 * a small script named xdg-open first on PATH, let openUrl start it, wait for it to end and then
 * read the arguments it wrote down. A refused address must start no process and record no event.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/system.h"
#include "engine/trace.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Keeps events in the order they arrive, with the name copied out of the view. The tests rely on
// that order when they index the list.
struct Log : Trace {
    std::vector<std::pair<std::string, std::vector<TraceField>>> events;
    void record(std::string_view ev, std::vector<TraceField> f) override {
        events.emplace_back(std::string(ev), std::move(f));
    }
};

// Covers other schemes, a scheme that merely begins with "http", a missing slash, a missing host,
// a leading dash or space, and whitespace inside an otherwise good address.
const char* const kRefused[] = {
    "",
    "file:///etc/passwd",
    "javascript:alert(1)",
    "ftp://example.com/x",
    "mailto:someone@example.com",
    "httpx://example.com",
    "http:/example.com",
    "https://",
    "https:///etc/passwd",
    "-https://example.com",
    " https://example.com",
    "https://example.com/a b",
    "https://example.com/\n--help",
    "https://example.com/\t",
};

// The scheme may be in capitals, and shell characters are allowed because the address is passed on
// without a shell reading it. Entry 0 is also used alone by the headless test.
const char* const kAccepted[] = {
    "https://play.example.com/store/apps/details?id=com.example.velorine",
    "http://example.com",
    "HTTPS://Example.com/Maker",
    "https://example.com/a;touch${IFS}/tmp/x'\"`$(id)`|&",
};

TEST(WebUrl, OnlyHttpAndHttpsAddressesWithAHostAreAccepted) {
    for (const char* url : kRefused) EXPECT_FALSE(isWebUrl(url)) << url;
    for (const char* url : kAccepted) EXPECT_TRUE(isWebUrl(url)) << url;
}

TEST(HeadlessSystem, RecordsEachRequestAsAnEvent) {
    Log log;
    auto sys = makeHeadlessSystem(&log);
    sys->messageBox("Congratulations", "You Have Unlocked New Level!");
    sys->openUrl(kAccepted[0]);
    ::testing::internal::CaptureStderr();
    // The refusal goes to stderr and leaves no event, which is why four calls give the three
    // events counted below.
    sys->openUrl("file:///etc/passwd");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not opening"), std::string::npos);
    sys->log(LogPriority::Debug, "main", "native init");

    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].first, "message");
    EXPECT_EQ(log.events[0].second[0].value, TraceValue(std::string("Congratulations")));
    EXPECT_EQ(log.events[0].second[1].value,
              TraceValue(std::string("You Have Unlocked New Level!")));
    EXPECT_EQ(log.events[1].first, "url");
    EXPECT_EQ(log.events[1].second[0].value, TraceValue(std::string(kAccepted[0])));
    EXPECT_EQ(log.events[2].first, "log");
    EXPECT_EQ(log.events[2].second[0].name, "priority");
    // The trace holds the priority as a number; Debug is 3.
    EXPECT_EQ(log.events[2].second[0].value, TraceValue(std::int64_t{3}));
    EXPECT_EQ(log.events[2].second[1].value, TraceValue(std::string("main")));
    EXPECT_EQ(log.events[2].second[2].value, TraceValue(std::string("native init")));
}

// A stand-in xdg-open first on PATH writes down the arguments it was given.
class DesktopSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("velorine_system_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                     (dir_ / "args").string() + "\"\n";
        // The script can be started by name only if it has execute permission.
        fs::permissions(script, fs::perms::owner_all);
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }

    // Waits for the stand-in to finish; false when nothing had been started.
    static bool waitForChild() {
        // Waits for any child of this process, so it works only while openUrl leaves the process
        // it started for the caller to collect. Without children, waitpid returns -1 at once
        // instead of blocking.
        int status = 0;
        return ::waitpid(-1, &status, 0) > 0;
    }
    std::string args() const {
        std::ifstream in(dir_ / "args");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path dir_;
    std::string oldPath_;
};

TEST_F(DesktopSystemTest, AWebAddressReachesXdgOpenAsOneUnchangedArgument) {
    auto sys = makeDesktopSystem(nullptr);
    for (const char* url : kAccepted) {
        SCOPED_TRACE(url);
        // Removes the previous round's output, so a script that did not run cannot pass on an old
        // file.
        fs::remove(dir_ / "args");
        sys->openUrl(url);
        // Must come before args(), as the script may still be writing until it has ended.
        ASSERT_TRUE(waitForChild());
        EXPECT_EQ(args(), std::string("1\n") + url + "\n");
    }
}

TEST_F(DesktopSystemTest, AnyOtherAddressIsRefusedWithAWarningAndStartsNothing) {
    Log log;
    auto sys = makeDesktopSystem(&log);
    for (const char* url : kRefused) {
        SCOPED_TRACE(url);
        ::testing::internal::CaptureStderr();
        sys->openUrl(url);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("only http and https"), std::string::npos) << err;
        // One line per refusal, even for the address that contains a line break itself.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(waitForChild());
        // ECHILD comes from the waitpid call just above and tells "no child exists" apart from
        // other failures.
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_FALSE(fs::exists(dir_ / "args"));
    EXPECT_TRUE(log.events.empty());
}

TEST(DesktopSystem, WithoutADisplayTheMessageAndTheLogGoToStderr) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // The trace is given as well, to show that falling back to stderr does not replace the
    // recorded events.
    Log log;
    auto sys = makeDesktopSystem(&log);
    ::testing::internal::CaptureStderr();
    sys->messageBox("Congratulations", "You Have Unlocked New Item!");
    sys->log(LogPriority::Debug, "main", "native init");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[Congratulations] You Have Unlocked New Item!\n"), std::string::npos)
        << err;
    // The line starts with the priority's letter and the tag: Debug and "main" give "D/main: ".
    EXPECT_NE(err.find("D/main: native init\n"), std::string::npos) << err;
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].first, "message");
    EXPECT_EQ(log.events[1].first, "log");
}

}  // namespace
