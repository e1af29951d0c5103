// The other subcommands end to end, and the command line's mistakes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "run_velorine.h"

using namespace runner_test;

// Runs the built program as a child process and judges it from outside, by exit code, standard
// output and standard error. Throughout, 0 is success, 1 is a run or check that failed, and 2 is a
// command line that was refused. Most checks go through `velorine()`, which returns once the
// outcome is known; the signal test needs a process that is still running, so it forks its own
// with `startVelorine` and polls with `storeWritten` before it signals. Files the tests write go
// under `scratchDir()`, so the shipped pack from `assetDir()` is read and copied but not changed.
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
        // One line means the mistake alone, with no help page after it.
        EXPECT_EQ(r.errLines().size(), 1u) << joined << ": " << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
}

TEST(Command, AssetsCheckListsWhatIsMissing) {
    // The full pack is the baseline: if it fails here, the partial folder below proves nothing.
    const Outcome pack = velorine({"assets", "check", assetDir()});
    EXPECT_EQ(pack.code, 0) << pack.out << pack.err;
    EXPECT_EQ(pack.out.find("missing"), std::string::npos);

    const std::string dir = scratchDir();
    std::filesystem::copy_file(assetDir() + "/MSBG.png", dir + "/MSBG.png");
    const Outcome partial = velorine({"assets", "check", dir});
    EXPECT_EQ(partial.code, 1);
    // The newline in the searched text pins the end of the name, so a longer file name can't
    // match.
    EXPECT_NE(partial.out.find("missing: MSPlay.png\n"), std::string::npos);
    EXPECT_EQ(partial.out.find("missing: MSBG.png\n"), std::string::npos);

    // A folder that doesn't exist is a failed check, code 1, while a script that doesn't exist is
    // a usage error, code 2.
    EXPECT_EQ(velorine({"assets", "check", dir + "/none"}).code, 1);
}

// A pack that holds every file, some of them unusable: the check says what the game would.
TEST(Command, AssetsCheckReadsEachFileAsTheGameWould) {
    namespace fs = std::filesystem;
    const std::string dir = scratchDir() + "/pack";
    fs::copy(assetDir(), dir);
    std::ofstream(dir + "/MSPlay.png", std::ios::trunc).close();
    fs::remove(dir + "/DRWCompPar.plist");
    fs::create_symlink("/dev/zero", dir + "/DRWCompPar.plist");
    std::ofstream(dir + "/ToolFin_5.plist", std::ios::trunc) << "<plist><dict>";
    std::ofstream(dir + "/BGMUSIC.mp3", std::ios::trunc) << std::string(4000, 'j');
    const Outcome r = velorine({"assets", "check", dir});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "unusable: MSPlay.png: not a PNG\n"
              "unusable: BGMUSIC.mp3: not an MP3 sound: no frame header in its first 64 KiB\n"
              "unusable: DRWCompPar.plist: not a regular file\n"
              "unusable: ToolFin_5.plist: broken: not XML: Start-end tags mismatch\n"
              "0 missing and 4 unusable of 916 files in \"" +
                  dir + "\"\n");
}

// A picture missing from the pack keeps its place: its sprite takes the size the pack's manifest
// gives and shows a plain card with its name, so the title's Play and a tool of every level's
// panel are still there to tap. Each is warned about once.
TEST(Command, AutoplayPlaysEveryLevelWithAPictureOfEachPanelMissing) {
    namespace fs = std::filesystem;
    const std::string dir = scratchDir() + "/pack";
    fs::copy(assetDir(), dir);
    const char* const gone[] = {
        "MSPlay.png",        // the title's Play
        "UI_NextLevel.png",  // 1: the chat's Next, and the map's arrows
        "DtPanTool1.png",   "ENUTool1.png",   "CVMBtn_1.png",  "HandM_SPObj_9.png",
        "HlMkRWatP1.png",   "SBtmTool_1.png", "BSpaTrimP.png", "DUB_MBtn1.png",
        "M_BPanObj_1.png",  "DU_MBtn1.png",   "Baju_Pan1.png", "HandOrnaP1.png",
        "MndpBTool1.png",
    };
    for (const char* name : gone) ASSERT_TRUE(fs::remove(dir + "/" + name)) << name;
    const Outcome r = velorine({"autoplay", "--assets", dir, "--out", scratchDir() + "/shots"});
    EXPECT_NE(r.out.find("autoplay: 14 of 14 levels completed"), std::string::npos) << r.out;
    for (const char* name : gone) {
        const std::string warning = "warning: picture \"" + std::string(name) + "\": missing\n";
        const std::size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << name << "\n" << r.err;
        EXPECT_EQ(r.err.find(warning, at + 1), std::string::npos) << name << " warned twice";
    }
}

// Held to a budget far below what a level shows, the renderer lets pictures go and decodes them
// again as they are drawn: every screen is the same, and it says so once. The real pack keeps
// within the default without a word.
TEST(Command, AutoplayUnderASmallPictureBudgetDrawsEveryScreenTheSame) {
    namespace fs = std::filesystem;
    const std::string full = scratchDir() + "/full", small = scratchDir() + "/small";
    const Outcome a = velorine({"autoplay", "--assets", assetDir(), "--out", full});
    const Outcome b =
        velorine({"autoplay", "--assets", assetDir(), "--out", small, "--picture-budget", "8"});
    EXPECT_EQ(a.code, 0) << a.out << a.err;
    EXPECT_EQ(b.code, 0) << b.out << b.err;
    EXPECT_EQ(a.err.find("decoded pictures"), std::string::npos) << a.err;
    const std::size_t said = b.err.find("warning: pictures: more than the 8 MiB");
    EXPECT_NE(said, std::string::npos) << b.err;
    EXPECT_EQ(b.err.find("warning: pictures:", said + 1), std::string::npos) << b.err;
    int screens = 0;
    for (const auto& f : fs::directory_iterator(full)) {
        ++screens;
        std::ifstream x(f.path(), std::ios::binary),
            y(small + "/" + f.path().filename().string(), std::ios::binary);
        const std::string left{std::istreambuf_iterator<char>(x), {}},
            right{std::istreambuf_iterator<char>(y), {}};
        EXPECT_TRUE(!left.empty() && left == right) << f.path().filename();
    }
    EXPECT_EQ(screens, 55);
}

// The limit is wall time, so the test sets one every update is over, not a slow machine.
TEST(Command, TheMonkeyFailsOnAFrameOverItsLimitNamingSeedAndEvent) {
    const Outcome r = velorine({"monkey", "--seed", "7", "--events", "50", "--slow-frame-ms", "0",
                                "--assets", assetDir()});
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("velorine monkey: slow frame (", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(" ms, over the 0 ms limit) at seed 7, event 1; replay it: "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(velorine({"monkey", "--slow-frame-ms", "-1"}).code, 2);
}

TEST(Command, TheMonkeyIsRepeatableBySeed) {
    // Not a speed check: a busy machine may take long over a frame.
    const std::vector<std::string> args{"monkey",          "--seed", "3",        "--events", "400",
                                        "--slow-frame-ms", "60000",  "--assets", assetDir()};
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
        {{}, {"-h, --help", "-V, --version"}},
        {{"play"}, {"--assets", "--store", "--ads", "--window", "--hints"}},
        {{"sim"},
         {"--script", "--assets", "--store", "--seed", "--ads", "--out", "--events", "--hints"}},
        {{"autoplay"}, {"--out", "--assets"}},
        {{"monkey"}, {"--seed", "--events", "--slow-frame-ms", "--assets"}},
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

TEST(Command, VersionIsOneLineWithTheCommit) {
    const Outcome r = velorine({"--version"});
    EXPECT_EQ(r.code, 0);
    // The commit is there when the build was made from a git checkout.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("velorine [0-9]+\\.[0-9]+\\.[0-9]+"
                                                   "( \\([0-9a-f]{7,}\\))?\n")))
        << r.out;
    EXPECT_EQ(velorine({"-V"}).out, r.out);
}

TEST(Command, AMistakenWordSaysWhetherItWasTakenForAnOptionOrACommand) {
    EXPECT_NE(velorine({"--bogus"}).err.find("unknown option \"--bogus\""), std::string::npos);
    EXPECT_NE(velorine({"-x"}).err.find("unknown option \"-x\""), std::string::npos);
    EXPECT_NE(velorine({"frobnicate"}).err.find("unknown command \"frobnicate\""),
              std::string::npos);
}

// The manual is made from the help pages' table: it has each of their options, and man
// renders it without a complaint.
TEST(Command, TheManualHasEveryOptionOfTheHelpPagesAndRendersCleanly) {
    std::ifstream in(VELORINE_MAN_PAGE);
    ASSERT_TRUE(in) << VELORINE_MAN_PAGE;
    const std::string man((std::istreambuf_iterator<char>(in)), {});
    for (const char* command : {"play", "sim", "autoplay", "monkey", "assets"}) {
        std::istringstream page(velorine({command, "--help"}).out);
        for (std::string line; std::getline(page, line);) {
            if (line.rfind("  --", 0) != 0) continue;
            const std::string option = line.substr(2, line.find(' ', 2) - 2);
            const std::string inRoff = "\\-\\-" + option.substr(2);  // minus signs
            EXPECT_NE(man.find(inRoff), std::string::npos) << command << " " << option;
        }
    }
    if (::access("/usr/bin/groff", X_OK) != 0) GTEST_SKIP() << "no groff to render it";
    const std::string warnings = scratchDir() + "/groff.txt";
    const std::string render =
        std::string("groff -man -ww -z ") + VELORINE_MAN_PAGE + " 2>" + warnings;
    EXPECT_EQ(std::system(render.c_str()), 0);
    std::ifstream said(warnings);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(said)), {}), "");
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
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // child reads it.
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    for (Case& c : cases) {
        // A video driver named in the caller's environment could let SDL start without a display,
        // and the failure under test would not happen.
        c.env.push_back({"SDL_VIDEODRIVER", std::nullopt});
        // `print_suppressions=0` keeps the sanitizer from listing its matches on standard error,
        // which must hold exactly one line.
        c.env.push_back({"LSAN_OPTIONS", "suppressions=" + suppressions + ":print_suppressions=0"});
        const Outcome r = velorine({"play", "--store", scratchDir() + "/store"}, "", c.env);
        EXPECT_EQ(r.code, 1) << c.says;
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("velorine autoplay"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    }
}

namespace {

// `velorine` started in the background with its temporary folders under `tmp`.
pid_t startVelorine(std::vector<std::string> args, const std::string& tmp) {
    args.insert(args.begin(), VELORINE_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const rlimit noCore{0, 0};  // QUIT would leave one
        ::setrlimit(RLIMIT_CORE, &noCore);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Looks one level down, for `tmp/<folder>/store.txt`. The file shows that the run has made its
// temporary folder and got as far as the game.
bool storeWritten(const std::string& tmp) {
    for (const auto& e : std::filesystem::directory_iterator(tmp))
        if (std::filesystem::exists(e.path() / "store.txt")) return true;
    return false;
}

}  // namespace

TEST(Command, RunsEndedBySignalLeaveNoTemporaryFolder) {
    const std::string script = scratchDir() + "/long.txt";
    std::ofstream(script) << "wait 100000\n";
    const struct {
        std::vector<std::string> args;
        int signal;
    } cases[] = {
        {{"sim", "--script", script, "--assets", assetDir()}, SIGTERM},
        {{"monkey", "--events", "100000000", "--assets", assetDir()}, SIGINT},
        {{"monkey", "--events", "100000000", "--assets", assetDir()}, SIGTERM},
        {{"sim", "--script", script, "--assets", assetDir()}, SIGQUIT},
        {{"sim", "--script", script, "--assets", assetDir()}, SIGUSR1},
        {{"sim", "--script", script, "--assets", assetDir()}, SIGUSR2},
        {{"sim", "--script", script, "--assets", assetDir()}, SIGALRM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + std::to_string(c.signal));
        const std::string tmp = scratchDir();
        const pid_t pid = startVelorine(c.args, tmp);
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 1000 && !storeWritten(tmp); ++i) ::usleep(10'000);
        EXPECT_TRUE(storeWritten(tmp)) << "the run never launched the game";
        ::kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
}
