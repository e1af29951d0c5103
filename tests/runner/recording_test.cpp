// Recordings: the recorder's file read back by the script parser, the header lines, and what a
// cut, edited or foreign recording says; then recordings replayed by the real binary.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/recorder.h"
#include "run_velorine.h"
#include "script.h"
#include "shortest.h"

using namespace cli;
using namespace runner_test;

namespace {

// A missing file gives an empty string, as an empty one does.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Each kind of input goes through the recorder's text and parseScript and must come back with its
// frame. The values given here are the ones checked below, so change them in both places.
TEST(Recording, WhatTheRecorderWritesReadsBackAsTheSameInputsAtTheSameFrames) {
    velorine::Recorder r({"0123456789abcdef", 77, 576, 768, "b FIRSTTIME 1\ni MULTILANGNO -2\n"});
    // 145.25 is exact in binary and 522.1 is not; both must come back as the very same float.
    r.down(12, {145.25f, 522.1f});
    r.move(13, {150.333f, 530});
    r.up(15, {150.333f, 530});
    // Shares frame 15 with the lift before it: inputs of one frame must keep the order in which
    // they came.
    r.key(15, 6);
    r.key(20, 82);
    r.background(30);
    r.foreground(90);
    r.adLoad(91, "admob", "rewarded");
    r.adFail(91, "java", "banner");
    r.adReward(95, "java");
    r.adCallback(96, "Odd\nName");
    r.adDismiss(97);
    r.command(98, "open level 3");
    ScriptError err;
    // 120 is the frame at which the recording stops and comes back as header.end.
    const std::optional<Script> s = parseScript(r.text(120), &err);
    ASSERT_TRUE(s) << err.line << ": " << err.message;
    EXPECT_EQ(s->header.recording, kRecordingFormat);
    EXPECT_EQ(s->header.pack, "0123456789abcdef");
    EXPECT_EQ(s->header.seed, 77u);
    EXPECT_EQ(s->header.window, (std::pair<int, int>(576, 768)));
    EXPECT_EQ(s->header.end, 120);
    // The recorder was given the bare store lines; storeText puts the store's header line in
    // front.
    EXPECT_EQ(s->storeText(), "velorine-store 1\nb FIRSTTIME 1\ni MULTILANGNO -2\n");
    using K = Command::Kind;
    const struct {
        K kind;
        std::int64_t at;
    } want[] = {{K::Down, 12},     {K::Move, 13},       {K::Up, 15},         {K::Key, 15},
                {K::Key, 20},      {K::Background, 30}, {K::Foreground, 90}, {K::AdLoad, 91},
                {K::AdFail, 91},   {K::AdReward, 95},   {K::AdCallback, 96}, {K::AdDismiss, 97},
                {K::OpenLevel, 98}};
    // An ASSERT, because the loop and the fixed indices below would run past the end of a shorter
    // list.
    ASSERT_EQ(s->commands.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(s->commands[i].kind, want[i].kind) << i;
        EXPECT_EQ(s->commands[i].at, want[i].at) << i;
    }
    EXPECT_EQ(s->commands[0].a, (engine::Vec2{145.25f, 522.1f}));
    EXPECT_EQ(s->commands[1].a, (engine::Vec2{150.333f, 530}));
    EXPECT_EQ(s->commands[3].key, 6);
    EXPECT_EQ(s->commands[7].adKind, engine::AdKind::Rewarded);
    EXPECT_EQ(s->commands[8].source, AdSource::Java);
    EXPECT_EQ(s->commands[10].text, "Odd Name");  // one line it stays
    EXPECT_EQ(s->commands[12].key, 3);
}

TEST(Recording, EveryCoordinateComesBackAsTheSameFloat) {
    // A window's pixels through the design fit give floats of any shape; the script must read
    // each back exactly, or a replay's finger lands a hair away.
    const float cases[] = {0.f,        -0.f, 1.f / 3, 768.f * 2 / 3, 1e-7f,   -523.99994f,
                           8388607.5f, 1e7f, 0.1f,    9999999.f,     3.4e-5f, 767.99994f};
    for (float v : cases) {
        const std::string text = velorine::formatCoordinate(v);
        ScriptError err;
        const auto s = parseScript("down " + text + " 0\n", &err);
        ASSERT_TRUE(s) << text << ": " << err.message;
        // Compared with ==, under which -0 and 0 are equal; all the others must match exactly.
        EXPECT_EQ(s->commands[0].a.x, v) << text;
        // Small values must be written out in plain decimals, so 1e-7 may not appear in that form.
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
    // Far off the screen or not a number: kept where the script can read it.
    EXPECT_EQ(velorine::formatCoordinate(1e30f), "10000000");
    EXPECT_EQ(velorine::formatCoordinate(std::nanf("")), "0");
}

TEST(Recording, ThePagesNumbersAreWrittenAsTheCommandsAre) {
    // The page's log, written without to_chars, must match the command's byte for byte.
    const double doubles[] = {0.2,
                              1.0 / 3,
                              0.5,
                              1,
                              100,
                              1234567.125,
                              1e-5,
                              2.5e-7,
                              1e21,
                              3e22,
                              123456789012345680000.0,
                              -0.75,
                              0.016666666666666666,
                              5e-324};
    // appendShortest sets the standard and the printf version has to match it. The values reach
    // from the smallest positive double, 5e-324, past 1e21, and include a sixtieth, the length of
    // one frame in seconds.
    for (double v : doubles) {
        std::string a, b;
        cli::appendShortest(a, v);
        cli::appendShortestByPrintf(b, v);
        EXPECT_EQ(b, a) << v;
    }
    // Floats are tried apart from doubles because their shortest form differs: 0.1f needs only
    // 0.1, but the same value as a double needs 0.10000000149011612.
    const float floats[] = {0.2f, 1.f / 3, 384.5f, -12.25f, 1e-5f, 3.4e38f, 16777216.f, 0.1f};
    for (float v : floats) {
        std::string a, b;
        cli::appendShortest(a, v);
        cli::appendShortestByPrintf(b, v);
        EXPECT_EQ(b, a) << v;
    }
}

TEST(Recording, TheLastMinutesKeepOnlyTheirInputsAndSaySo) {
    // The second argument is how many frames of input to keep. With 600 and an end at frame 2000,
    // inputs before frame 1400 are dropped.
    velorine::Recorder r({"", 1, 0, 0, ""}, 600);
    for (std::int64_t f = 0; f <= 2000; f += 100) r.key(f, 6);
    const std::string text = r.text(2000);
    ScriptError err;
    const auto s = parseScript(text, &err);
    ASSERT_TRUE(s) << err.message;
    // The last input dropped was at 1300 and the first kept is at 1400, so any start after 1300
    // and up to 1400 describes the file truthfully.
    EXPECT_GT(s->header.keptFrom, 1300);
    EXPECT_LE(s->header.keptFrom, 1400);
    ASSERT_FALSE(s->commands.empty());
    EXPECT_EQ(s->commands.front().at, 1400);
    // Frames 1400, 1500 and so on to 2000, out of the 21 keys pressed.
    EXPECT_EQ(s->commands.size(), 7u);

    // What a crash handler writes is the same file.
    const std::string path = scratchDir() + "/fd.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    r.writeTo(fd, 2000);
    ::close(fd);
    EXPECT_EQ(readFile(path), text);
}

TEST(Recording, ACutEditedOrForeignRecordingSaysWhatAndWhere) {
    const std::string head = "recording 1\nseed 4\n";
    // `line` is where the complaint must point. A recording with no end line is reported at its
    // last line, as cut short. A tap takes up a frame, so after a tap at 9 the next input can come
    // at 10 at the earliest, while a plain press leaves frame 9 open.
    const struct {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {head + "at 5 down 1 2\nat 9 up 1 2\n", 4, "cut short"},
        {head + "at 5 down 1 2\nat 9 up 1", 4, "expected \"up X Y\""},
        {head + "at 5 down 1 2\nat 9 u", 4, "unknown command"},
        {head + "at 9 down 1 2\nat 5 up 1 2\nend 10\n", 4, "at 5 is before frame 9"},
        {head + "at 9 tap 1 2\nat 9 up 1 2\nend 10\n", 4, "at 9 is before frame 10"},
        {head + "at 9 down 1 2\nend 8\n", 4, "end 8 is before frame 9"},
        {head + "end 8\nat 9 down 1 2\n", 4, "nothing may follow the end line"},
        {head + "at 1 down 1 2\nseed 5\nend 8\n", 4, "belongs before the first command"},
        {"recording 0\nend 1\n", 1, "from an older velorine"},
        {"recording 2\nend 1\n", 1, "from a newer velorine"},
        {"seed 1\nrecording 1\nend 1\n", 2, "must come first"},
        {head + "seed 5\nend 1\n", 3, "a second seed line"},
        {head + "store b FIRSTTIME 2\nend 1\n", 3, "0 or 1"},
        {head + "store i MULTILANGNO 99999999999\nend 1\n", 3, "32-bit"},
        {head + "window 0 768\nend 1\n", 3, "width and a height"},
        {head + "pack XYZ\nend 1\n", 3, "lower-case hex"},
        {head + "at -1 down 1 2\nend 1\n", 3, "frame number"},
        {head + "at 3\nend 1\n", 3, "at FRAME COMMAND"},
        {head + "at 3 at 4 key back\nend 1\n", 3, "takes a command"},
        {head + "open level 0\nend 1\n", 3, "level number"},
        {head + "at launch tap 1 2\nend 1\n", 3, "only what the Java side says"},
        {head + "at 1 key back\nat launch java missing all\nend 1\n", 4, "before the first"},
    };
    for (const auto& c : cases) {
        ScriptError err;
        EXPECT_FALSE(parseScript(c.text, &err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.message.find(c.says), std::string::npos) << c.text << " said " << err.message;
    }
    // Without a recording line a script needs no end, and may use `at` and `seed` as it likes.
    ScriptError err;
    const auto s = parseScript("seed 9\nwait 1\nat 100 tap 1 2\nframes 2\n", &err);
    ASSERT_TRUE(s) << err.message;
    // The seed line makes no command, so the wait is at index 0 and the tap at 1.
    EXPECT_EQ(s->commands[1].at, 100);
}

TEST(Recording, AReplayStartsFromTheRecordedSeedStoreAndFrames) {
    // The store said the first launch was long ago: the replay must not write FIRSTTIME again.
    const std::string recording =
        "recording 1\nseed 7\nstore b FIRSTTIME 1\nat 90 tap 145 522\nat 200 state\nend 300\n";
    // The store events show what was read and written, the scenes show that the game moved on, and
    // the state event shows the clock.
    const Outcome o = sim(recording, {"--events", "store,scene,state"});
    ASSERT_EQ(o.code, 0) << o.err;
    for (const Json& e : o.events("store"))
        EXPECT_NE(e.str("op"), "set") << "a first launch was replayed over the store";
    const auto scenes = o.events("scene");
    ASSERT_GE(scenes.size(), 2u);
    // 200 frames at 60 a second are 3.333 seconds. The text of the number is compared, so the
    // digits as printed count too.
    EXPECT_EQ(o.events("state").at(0).get("t")->text, "3.333");  // frame 200
    EXPECT_TRUE(o.err.empty()) << o.err;
}

TEST(Recording, AReplayOnAnotherPackSaysSoAndStillRuns) {
    const Outcome o =
        sim("recording 1\npack 0000000000000000\nat 10 state\nend 20\n", {"--events", "state"});
    EXPECT_EQ(o.code, 0);
    // Only the recorded hash is spelled out, since the other changes with the pack.
    EXPECT_NE(o.err.find("the recording was played on pack 0000000000000000, this is pack "),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.events("state").size(), 1u);

    // The counterpart: with the hash of the pack in use, nothing is said.
    const std::string same = "recording 1\npack " + velorine::packHash(assetDir()) + "\nend 1\n";
    EXPECT_TRUE(sim(same).err.empty());
}

TEST(Recording, AFailingMonkeyRunNamesTheRecordingThatReplaysIt) {
    const std::string path = scratchDir() + "/monkey.txt";
    // A slow-frame limit of 0 ms is one that any frame exceeds, which makes the run fail without
    // needing a real defect in the game.
    const Outcome m =
        runner_test::velorine({"monkey", "--seed", "5", "--events", "50", "--slow-frame-ms", "0",
                               "--record", path, "--assets", assetDir()});
    EXPECT_EQ(m.code, 1);
    EXPECT_NE(m.err.find("; replay it: velorine sim --script " + path), std::string::npos) << m.err;
    // Played without the slow-frame limit, the same inputs must end well. The empty error output
    // also shows that the recording names the same pack, or the notice about another pack would
    // appear.
    const Outcome replay = runner_test::velorine({"sim", "--script", path, "--assets", assetDir()});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_TRUE(replay.err.empty()) << replay.err;
}
