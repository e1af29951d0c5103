// The other subcommands end to end, and the command line's mistakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "run_velorine.h"

using namespace runner_test;

TEST(Command, UsageErrorsAreOneLineAndExitTwo) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"frobnicate"},
        {"sim"},
        {"sim", "--script", "-", "--bogus", "1"},
        {"sim", "--script", "-", "--seed", "abc"},
        {"sim", "--script", "-", "--seed"},
        {"sim", "--script", "/no/such/script.txt"},
        {"monkey", "--events", "-5"},
        {"autoplay", "stray"},
        {"assets"},
        {"assets", "check", "a", "b"},
        {"play", "--window", "big"},
    };
    for (const auto& args : cases) {
        const Outcome r = velorine(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_EQ(r.errLines().size(), 1u) << joined << ": " << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
}

TEST(Command, AssetsCheckListsWhatIsMissing) {
    const Outcome pack = velorine({"assets", "check", assetDir()});
    EXPECT_EQ(pack.code, 0) << pack.out << pack.err;
    EXPECT_EQ(pack.out.find("missing"), std::string::npos);

    const std::string dir = scratchDir();
    std::filesystem::copy_file(assetDir() + "/MSBG.png", dir + "/MSBG.png");
    const Outcome partial = velorine({"assets", "check", dir});
    EXPECT_EQ(partial.code, 1);
    EXPECT_NE(partial.out.find("missing: MSPlay.png\n"), std::string::npos);
    EXPECT_EQ(partial.out.find("missing: MSBG.png\n"), std::string::npos);

    EXPECT_EQ(velorine({"assets", "check", dir + "/none"}).code, 1);
}

TEST(Command, TheMonkeyIsRepeatableBySeed) {
    const std::vector<std::string> args{"monkey", "--seed",   "3",       "--events",
                                        "400",    "--assets", assetDir()};
    const Outcome a = velorine(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("seed 3, 400 events"), std::string::npos) << a.out;
    EXPECT_EQ(velorine(args).out, a.out);
}

// Every page of help names each option of its command with its default, and the command takes
// every option its page names.
TEST(Command, EveryHelpPageListsEveryOptionWithItsDefault) {
    struct Page {
        std::vector<std::string> command;
        std::vector<std::string> options;
    } pages[] = {
        {{}, {"--help", "--version"}},
        {{"play"}, {"--assets", "--store", "--ads", "--window", "--hints"}},
        {{"sim"},
         {"--script", "--assets", "--store", "--seed", "--ads", "--out", "--events", "--hints"}},
        {{"autoplay"}, {"--out", "--assets"}},
        {{"monkey"}, {"--seed", "--events", "--assets"}},
        {{"assets", "check"}, {"DIR", "--manifest"}},
    };
    for (const Page& p : pages) {
        std::vector<std::vector<std::string>> asks{p.command, p.command};
        asks[0].push_back("--help");
        asks[1].push_back("-h");
        if (p.command.empty())
            asks.push_back({"help"});
        else
            asks.push_back([&] {
                std::vector<std::string> a{"help"};
                a.push_back(p.command[0]);
                return a;
            }());
        for (const auto& ask : asks) {
            const Outcome r = velorine(ask);
            std::string joined;
            for (const auto& a : ask) joined += a + " ";
            EXPECT_EQ(r.code, 0) << joined << r.err;
            EXPECT_EQ(r.err, "") << joined;
            EXPECT_EQ(r.out, velorine(asks[0]).out) << joined << "differs from --help";
            for (const std::string& o : p.options) {
                const std::size_t at = r.out.find("  " + o + " ");
                ASSERT_NE(at, std::string::npos) << joined << "does not list " << o;
                if (p.command.empty()) continue;
                // The option's default follows it, before the next option.
                const std::size_t next = r.out.find("\n  -", at + 1);
                EXPECT_NE(r.out.substr(at, next - at).find("(default:"), std::string::npos)
                    << joined << o << " has no default";
            }
        }
        // An option the page names is one the command takes: the stray word after it is
        // the first mistake.
        for (const std::string& o : p.options) {
            if (p.command.empty() || o == "DIR" || o == "--hints") continue;
            std::vector<std::string> args = p.command;
            for (const char* word : {"", "stray", "stray", "stray"})
                args.push_back(*word ? word : o + "=1");
            const Outcome r = velorine(args);
            EXPECT_EQ(r.code, 2) << o;
            EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
        }
    }
}

TEST(Command, VersionIsOneLine) {
    const Outcome r = velorine({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("velorine ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// Without a display the window would open nowhere: play says so in one line and how to
// play headless, instead of running unseen.
TEST(Command, PlayWithoutADisplayExitsOneSayingHowToRunHeadless) {
    struct Case {
        std::vector<EnvChange> env;
        const char* says;
    } cases[] = {
        {{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, "no display"},
        {{{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", std::nullopt}},
         "cannot open the display DISPLAY=:987"},
    };
    // SDL's start, which fails on the display, leaves libdbus's own buffers behind; a
    // sanitizer build's leak checker would count them as the game's.
    const std::string suppressions = scratchDir() + "/lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    for (Case& c : cases) {
        c.env.push_back({"SDL_VIDEODRIVER", std::nullopt});
        c.env.push_back({"LSAN_OPTIONS", "suppressions=" + suppressions + ":print_suppressions=0"});
        const Outcome r = velorine({"play", "--store", scratchDir() + "/store"}, "", c.env);
        EXPECT_EQ(r.code, 1) << c.says;
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("velorine autoplay"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    }
}
