// The other subcommands end to end, and the command line's mistakes.

#include <gtest/gtest.h>

#include <filesystem>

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
        {"sim", "--script", "-", "--hints=yes"},
        {"play", "--hints", "--hints"},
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
