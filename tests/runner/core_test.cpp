// The command's parts without the game: script, numbers, JSON, the event log, the Java side.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/jni.h"
#include "event_log.h"
#include "java_side.h"
#include "json.h"
#include "options.h"
#include "script.h"
#include "slow_frames.h"

using namespace cli;

TEST(Script, SecondsRoundUpToWholeFramesExactly) {
    // At 60 frames a second, 0.0166666 s is 0.999996 frames and rounds up to 1, while 0.016667 s
    // is 1.00002 and becomes 2. A product rounded in floating point could fall on the wrong side
    // of such a border. Signs, exponents and text without a digit give no value.
    const struct {
        const char* text;
        std::optional<std::int64_t> frames;
    } cases[] = {{"0", 0},
                 {"0.5", 30},
                 {"1", 60},
                 {"0.1", 6},
                 {".5", 30},
                 {"2.", 120},
                 {"0.01", 1},
                 {"0.0166666", 1},
                 {"0.016667", 2},
                 {"1.0000001", 61},
                 {"007.25", 435},
                 {"x", std::nullopt},
                 {"-1", std::nullopt},
                 {"1e3", std::nullopt},
                 {".", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(secondsToFrames(c.text), c.frames) << c.text;
}

TEST(Script, EveryCommandParses) {
    // The text mixes in what the parser must tolerate: a CRLF line end, a comment line, a comment
    // after a command, and arguments with spaces in them.
    const char* text =
        "# a whole session\r\n"
        "wait 0.5   # half a second\n"
        "frames 3\n"
        "down 1 2\nmove -3.5 4\nup 5 6\ntap 145 522.4\n"
        "drag 10 20 30 40\n"
        "drag 1 1 2 2 4 0.2\n"
        "key back\nkey 82\nbackground\nforeground\n"
        "ad load admob banner\nad fail java rewarded\nad callback Odd Name\n"
        "ad reward java\njava missing ISREWARDGRANT\njava missing all\n"
        "dump\nstate\nscreenshot shots/a b.png\n";
    ScriptError err;
    const std::optional<Script> s = parseScript(text, &err);
    ASSERT_TRUE(s) << err.line << ": " << err.message;
    using K = Command::Kind;
    // `wait` and `frames` both become `Frames`; the comment line yields no command.
    const std::vector<K> kinds{
        K::Frames, K::Frames, K::Down,       K::Move,     K::Up,          K::Tap,
        K::Drag,   K::Drag,   K::Key,        K::Key,      K::Background,  K::Foreground,
        K::AdLoad, K::AdFail, K::AdCallback, K::AdReward, K::JavaMissing, K::JavaMissing,
        K::Dump,   K::State,  K::Screenshot};
    // Must stop the test on a mismatch, since the lines below index into the list.
    ASSERT_EQ(s->commands.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(s->commands[i].kind, kinds[i]) << i;
    const auto& c = s->commands;
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[3].a, (engine::Vec2{-3.5f, 4}));
    // A drag with no step count or duration gets 10 steps over 30 frames.
    EXPECT_EQ(c[6].steps, 10);
    EXPECT_EQ(c[6].frames, 30);
    EXPECT_EQ(c[7].steps, 4);
    // 0.2 seconds at 60 frames a second is 12 frames.
    EXPECT_EQ(c[7].frames, 12);
    // A key can be given by name or by number; `back` turns into 6, and 82 passes through as
    // written.
    EXPECT_EQ(c[8].key, 6);
    EXPECT_EQ(c[9].key, 82);
    EXPECT_EQ(c[13].source, AdSource::Java);
    EXPECT_EQ(c[13].adKind, engine::AdKind::Rewarded);
    // The rest of the line is the argument, inner spaces included; the screenshot path below works
    // the same way.
    EXPECT_EQ(c[14].text, "Odd Name");
    EXPECT_EQ(c[17].text, "all");
    EXPECT_EQ(c[20].text, "shots/a b.png");
    EXPECT_TRUE(s->hasScreenshot());
}

TEST(Json, StringsAreEscapedToValidUtf8) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {{"plain.png", "\"plain.png\""},
                 {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
                 {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
                 {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
                 {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
                 {"bad \xff end", "\"bad \\ufffd end\""},
                 {"cut \xe2\x82", "\"cut \\ufffd\\ufffd\""},
                 {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""}};
    for (const auto& c : cases) {
        std::string out;
        appendJsonString(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(Json, NumbersTakeTheirShortestForm) {
    // `auto` keeps a float a float. Widened to double first, 0.2f would need many more digits than
    // "0.2" to be exact.
    const auto f = [](auto v) {
        std::string s;
        appendJsonNumber(s, v);
        return s;
    };
    EXPECT_EQ(f(0.2f), "0.2");
    EXPECT_EQ(f(0.8f * 1.3f), "1.04");
    EXPECT_EQ(f(522.4f), "522.4");
    EXPECT_EQ(f(1000000.0f), "1e+06");
    // Negative zero loses its sign.
    EXPECT_EQ(f(-0.0f), "0");
    EXPECT_EQ(f(0.1), "0.1");
    // JSON has no form for NaN or infinity, so both are written as null.
    EXPECT_EQ(f(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(f(std::numeric_limits<double>::infinity()), "null");
}

TEST(EventLog, TimeAndNameComeFirstThenTheFieldsInOrder) {
    std::int64_t frame = 0;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The clock lambda holds `frame` by reference, so each assignment below sets the time of
        // the next record. The inner block ends the log's life before the file is read back.
        EventLog log(out, [&frame] { return frame; });
        log.record("sfx", {{"op", "play"}, {"file", "PSnd1.mp3"}, {"loop", false}, {"id", 1}});
        // Times are frames divided by 60, to three decimals: frame 1 is 0.017, frame 30 is 0.500
        // and frame 61 is 1.017.
        frame = 1;
        log.record("music", {{"op", "volume"}, {"value", 0.2f}});
        frame = 30;
        // The callback adds fields to an object that `event` has already opened and will close
        // itself; it must balance just the objects and arrays it begins.
        log.event("dump", [](JsonWriter& w) {
            w.key("scene").value("HelloWorld");
            w.key("tree");
            w.beginObject();
            w.key("box");
            w.beginArray();
            w.value(1.5f);
            w.value(2);
            w.endArray();
            w.key("children");
            w.beginArray();
            w.endArray();
            w.endObject();
        });
        frame = 61;
        log.event("state", [](JsonWriter&) {});
    }
    // The stream was last written to, and C requires a repositioning before it may be read.
    std::rewind(out);
    std::string text;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    std::fclose(out);
    EXPECT_EQ(text,
              "{\"t\":0.000,\"ev\":\"sfx\",\"op\":\"play\",\"file\":\"PSnd1.mp3\",\"loop\":false,"
              "\"id\":1}\n"
              "{\"t\":0.017,\"ev\":\"music\",\"op\":\"volume\",\"value\":0.2}\n"
              "{\"t\":0.500,\"ev\":\"dump\",\"scene\":\"HelloWorld\",\"tree\":{\"box\":[1.5,2],"
              "\"children\":[]}}\n"
              "{\"t\":1.017,\"ev\":\"state\"}\n");
}

TEST(AdList, SourcesAndKindsAreRead) {
    // A semicolon separates sources and a comma the kinds of one source, so this gives three Admob
    // ads and one Java ad, in the order written.
    const std::vector<AdPreload> ads = parseAdList("admob:banner,full,rewarded;java:banner");
    ASSERT_EQ(ads.size(), 4u);
    EXPECT_EQ(ads[0].source, AdSource::Admob);
    EXPECT_EQ(ads[2].kind, engine::AdKind::Rewarded);
    EXPECT_EQ(ads[3].source, AdSource::Java);
    EXPECT_EQ(ads[3].kind, engine::AdKind::Banner);
    // An empty list is valid and preloads nothing, yet a source with no kind after it is a
    // mistake, as the cases below show.
    EXPECT_TRUE(parseAdList("").empty());
    for (const char* bad : {"admob", "facebook:banner", "admob:poster", "java:banner,", "admob:"})
        EXPECT_THROW(parseAdList(bad), UsageError) << bad;
}

TEST(JavaSide, AnswersFromItsStateAndGrantsEachRewardOnce) {
    JavaSide java;
    std::unique_ptr<engine::JniStandIn> jni = engine::makeJniStandIn(nullptr);
    java.install(*jni);
    // `found` tells a method that answered false from one that isn't there, as both return false.
    const auto ask = [&](const char* method) {
        bool found = false;
        const bool r = jni->callStaticBool(kJavaClass, method, "()Z", &found);
        EXPECT_TRUE(found) << method;
        return r;
    };
    EXPECT_FALSE(ask("BannerLoadStatus"));
    java.setLoaded(engine::AdKind::Banner, true);
    java.setLoaded(engine::AdKind::Full, true);
    EXPECT_TRUE(ask("BannerLoadStatus"));
    EXPECT_TRUE(ask("IsInterstitalLoaded"));
    EXPECT_FALSE(ask("IsRewardedLoaded"));
    java.setLoaded(engine::AdKind::Banner, false);
    EXPECT_FALSE(ask("BannerLoadStatus"));

    // Grants are counted, not held as a flag: two grants answer true twice, and each question uses
    // one up.
    java.grantReward();
    java.grantReward();
    EXPECT_TRUE(ask("ISREWARDGRANT"));
    EXPECT_TRUE(ask("ISREWARDGRANT"));
    EXPECT_FALSE(ask("ISREWARDGRANT"));

    for (std::string_view m : javaMethods()) EXPECT_TRUE(isJavaMethod(m));
    EXPECT_TRUE(jni->callStaticVoid(kJavaClass, "ShowBanner", "()V"));
    // The star makes every method missing, so a call that worked one line earlier now fails.
    jni->setMissing("*");
    EXPECT_FALSE(jni->callStaticVoid(kJavaClass, "ShowBanner", "()V"));
    // Starts as true so that the check below proves the call has cleared it. The reward granted
    // next means the false answer can't come from an empty count.
    bool found = true;
    java.grantReward();
    EXPECT_FALSE(jni->callStaticBool(kJavaClass, "ISREWARDGRANT", "()Z", &found));
    EXPECT_FALSE(found);
}

TEST(SlowFrames, TheFirstUpdateOverTheLimitIsKept) {
    std::int64_t now = 0;
    std::int64_t step = 0;  // what the next update takes
    // Each reading moves the clock on by `step` and returns the new time, in nanoseconds.
    SlowFrames watch(50, [&] { return now += step, now; });
    const auto update = [&](std::int64_t ms) {
        // With `step` at zero the reading before the update stands still; the body then sets it,
        // so the reading after comes `ms` milliseconds later.
        step = 0;
        watch.time([&] { step = ms * 1'000'000; });
    };
    update(1);
    update(50);  // at the limit is not over it
    EXPECT_FALSE(watch.slowMs());
    update(73);
    update(120);
    ASSERT_TRUE(watch.slowMs());
    // The first update over the limit stays, even though the later one of 120 ms was slower.
    EXPECT_DOUBLE_EQ(*watch.slowMs(), 73);
    EXPECT_EQ(watch.limitMs(), 50);
}
