// The SDL back end is heard for real: SDL's disk driver writes the mixed output to a file,
// which the tests read back. The sound is a short tone the test writes itself as a WAV.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

#include "../support/child_run.h"
#include "engine/audio.h"
#include "engine/trace.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// One recorded trace call, kept so that the tests can look at it after the audio object is gone.
struct Event {
    std::string ev;
    std::vector<TraceField> fields;
    // Returns a pointer into this event, or null when there is no field of that name. It is valid
    // only while the event stays where it is, so it should not be kept while more events are
    // recorded.
    const TraceValue* field(const std::string& name) const {
        for (const TraceField& f : fields)
            if (f.name == name) return &f.value;
        return nullptr;
    }
};

// Collects events in the order they are reported, which the tests rely on when they index them.
// The name is copied into a string, because a string_view does not own its characters.
struct Log : Trace {
    std::vector<Event> events;
    void record(std::string_view ev, std::vector<TraceField> fields) override {
        events.push_back({std::string(ev), std::move(fields)});
    }
};

// Writes a complete mono 16-bit WAV: a 44-byte header and then the samples. The amplitude of 12000
// stays well below the 16-bit limit of 32767 yet far above the 1000 the tests take as heard.
void writeToneWav(const fs::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    // The cast drops any part of a frame: 0.25 s gives 5512 frames out of 5512.5, and so 11024
    // data bytes.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / rate));
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    // The numbers go out in the machine's own byte order, while WAV wants little-endian, so the
    // helpers presume a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36 plus the data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, followed by bytes per frame and bits per sample; for mono 16-bit these are
    // 44100, 2 and 16, and they must agree with each other.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// What the disk driver wrote: interleaved stereo 16-bit frames.
struct Heard {
    std::vector<std::int16_t> samples;
    // Replaced in run by the channel count the device really opened with, since peak and tailPeak
    // split the samples by it.
    int channels = 2;

    // Largest absolute sample in [from, to), counted in samples, not frames. A channel of -1 takes
    // all channels; otherwise only samples whose index modulo the channel count matches, so in
    // stereo 0 is left and 1 is right. The end is clamped to the data, and an empty range gives 0.
    int peak(std::size_t from, std::size_t to, int channel = -1) const {
        int p = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i)
            if (channel < 0 || static_cast<int>(i % channels) == channel)
                p = std::max(p, std::abs(int(samples[i])));
        return p;
    }
    int peak(int channel = -1) const { return peak(0, samples.size(), channel); }
    // The last `frames` frames of the run.
    int tailPeak(std::size_t frames) const {
        // In stereo 2048 frames are 4096 samples. A run shorter than that is taken whole, which
        // keeps the unsigned subtraction from wrapping.
        const std::size_t n = frames * channels;
        return peak(samples.size() > n ? samples.size() - n : 0, samples.size());
    }
};

// Gives each test its own folder, which serves both as the asset folder with the tones and as the
// place of the device's output file. The SDL variables are set in SetUp because SDL reads them
// when run opens the device.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("velorine_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeToneWav(dir_ / "tone.wav", 0.25);
        writeToneWav(dir_ / "long.wav", 5.0);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `play` on a fresh SDL audio, lets the device run, closes it and returns the output.
    Heard run(const std::function<void(Audio&)>& play) {
        std::unique_ptr<Audio> audio = makeSdlAudio(dir_.string(), &log_);
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded here and an empty result is returned below.
        EXPECT_NE(audio, nullptr) << "SDL disk audio did not open";
        Heard h;
        if (!audio) return h;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // Has to be asked while the device is open, so before play and well before the reset.
        Mix_QuerySpec(&freq, &format, &channels);
        // The output bytes are copied straight into 16-bit integers below, which is right for this
        // format only.
        EXPECT_EQ(format, AUDIO_S16SYS);
        h.channels = channels;
        play(*audio);
        // Closing the device ends the writing, so the file is read only after this. Reading
        // earlier could miss the end of the run, which tailPeak looks at.
        audio.reset();
        std::ifstream in(dir_ / "out.raw", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        h.samples.resize(bytes.size() / 2);
        std::memcpy(h.samples.data(), bytes.data(), h.samples.size() * 2);
        // Guards the tests that expect silence: an empty file has a peak of 0 and would pass them
        // all.
        EXPECT_GT(h.samples.size(), 4096u) << "the device wrote almost nothing";
        return h;
    }

    fs::path dir_;
    // Shared by all the runs of one test, so its events add up over them.
    Log log_;
};

TEST_F(SdlAudioTest, AnEffectIsHeardOnlyWhenNothingMutesIt) {
    struct Case {
        const char* name;
        float effectsVolume;
        float gain;
        const char* file;
        bool heard;
    } cases[] = {
        {"plain", 1.0f, 1.0f, "tone.wav", true},
        {"effects volume 0", 0.0f, 1.0f, "tone.wav", false},
        {"gain 0", 1.0f, 0.0f, "tone.wav", false},
        {"missing file", 1.0f, 1.0f, "nowhere.mp3", false},
        {"unreadable file", 1.0f, 1.0f, "junk.wav", false},
    };
    std::ofstream(dir_ / "junk.wav") << "not a sound";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned id = 0;
        Heard h = run([&](Audio& a) {
            a.setEffectsVolume(c.effectsVolume);
            id = a.playEffect(c.file, false, 1.0f, 0.0f, c.gain);
            // Longer than the 250 ms tone, so the whole effect falls within the run.
            sleepMs(400);
        });
        // Holds for the silent cases too: a missing or unreadable file still yields an id other
        // than 0.
        EXPECT_NE(id, 0u);
        if (c.heard)
            EXPECT_GT(h.peak(), 1000);
        else
            EXPECT_EQ(h.peak(), 0);
    }
}

TEST_F(SdlAudioTest, PanFullyLeftLeavesTheRightChannelSilent) {
    Heard h = run([](Audio& a) {
        a.playEffect("tone.wav", false, 1.0f, -1.0f, 1.0f);
        sleepMs(400);
    });
    EXPECT_GT(h.peak(0), 1000);
    EXPECT_EQ(h.peak(1), 0);
}

TEST_F(SdlAudioTest, ALoopingEffectFallsSilentWhenStoppedOrMuted) {
    // Each way gets the audio and the id, even if it ignores the id, so that one loop can try them
    // all.
    const std::pair<const char*, std::function<void(Audio&, unsigned)>> ways[] = {
        {"stop by id", [](Audio& a, unsigned id) { a.stopEffect(id); }},
        {"stop all", [](Audio& a, unsigned) { a.stopAllEffects(); }},
        {"effects volume 0", [](Audio& a, unsigned) { a.setEffectsVolume(0.0f); }},
    };
    for (const auto& [name, silence] : ways) {
        SCOPED_TRACE(name);
        const auto& stop = silence;  // a lambda may not capture a structured binding in C++20
        Heard h = run([&](Audio& a) {
            const unsigned id = a.playEffect("tone.wav", true);
            sleepMs(350);  // longer than the tone: it is heard looping
            stop(a, id);
            // The silence must last longer than the 2048 frames checked at the end; at 44100 Hz
            // those would be about 46 ms.
            sleepMs(300);
        });
        // Shows that the loop was heard at all; without it, a silent tail would prove nothing
        // about stopping.
        EXPECT_GT(h.peak(), 1000);
        EXPECT_EQ(h.tailPeak(2048), 0);
    }
}

TEST_F(SdlAudioTest, StoppingOneEffectLeavesTheOthersPlaying) {
    Heard h = run([](Audio& a) {
        // The two effects are panned to opposite sides so that each can be heard apart. Both loop
        // a 5 s tone, far longer than the run, so neither ends by itself.
        const unsigned left = a.playEffect("long.wav", true, 1.0f, -1.0f);
        a.playEffect("long.wav", true, 1.0f, 1.0f);
        sleepMs(200);
        a.stopEffect(left);
        a.stopEffect(left + 100);  // an id never handed out stops nothing
        sleepMs(300);
    });
    // The tail is 2048 stereo frames, given in samples. Both numbers are unsigned, so n must not
    // be smaller than tail.
    const std::size_t n = h.samples.size(), tail = 2048 * 2;
    EXPECT_EQ(h.peak(n - tail, n, 0), 0);
    EXPECT_GT(h.peak(n - tail, n, 1), 1000);
}

TEST_F(SdlAudioTest, MusicPlaysKeepsPlayingSilentlyAtVolumeZeroAndStopsForABadFile) {
    Heard loud = run([](Audio& a) {
        a.playMusic("long.wav", true);
        a.setMusicVolume(0.2f);
        sleepMs(300);
    });
    // The bar is lower than for the effects because the music plays at volume 0.2.
    EXPECT_GT(loud.tailPeak(2048), 100);

    Heard muted = run([](Audio& a) {
        a.setMusicVolume(0.0f);  // first, or the first buffer may be mixed loud
        a.playMusic("long.wav", true);
        sleepMs(200);
        // Silence alone could also mean that the music stopped, so the mixer is asked directly.
        // This must happen inside the callback, while the device is open.
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    });
    EXPECT_EQ(muted.peak(), 0);

    std::ofstream(dir_ / "junk.mp3") << "not a sound";
    Heard none = run([](Audio& a) {
        a.playMusic("long.wav", true);
        a.playMusic("junk.mp3", true);  // replaces the music with nothing
        sleepMs(200);
    });
    // Only the tail is checked, since a little of long.wav may be mixed before the second call
    // replaces it.
    EXPECT_EQ(none.tailPeak(2048), 0);
}

TEST_F(SdlAudioTest, IdsAreDistinctAndReportedLikeTheRecordingOnes) {
    std::vector<unsigned> ids;
    run([&](Audio& a) {
        ids.push_back(a.playEffect("tone.wav"));
        ids.push_back(a.playEffect("nowhere.mp3"));
        ids.push_back(a.playEffect("tone.wav", true));
        sleepMs(100);
        a.stopAllEffects();
    });
    EXPECT_NE(ids[0], 0u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
    // Three plays and one stop-all. The muted or failed play is reported like the others, and the
    // count must be right before the events are indexed.
    ASSERT_EQ(log_.events.size(), 4u);
    EXPECT_EQ(std::get<std::string>(*log_.events[1].field("file")), "nowhere.mp3");
    EXPECT_EQ(std::get<std::int64_t>(*log_.events[1].field("id")), ids[1]);
}

// The game's own sounds: MP3s from the placeholder pack the build generates.
TEST_F(SdlAudioTest, ThePacksMp3EffectsAndMusicAreHeard) {
    const char* pack = std::getenv("VELORINE_ASSETS");
    if (!pack || !fs::exists(fs::path(pack) / "PSnd1.mp3"))
        GTEST_SKIP() << "no placeholder pack (VELORINE_ASSETS)";
    for (const bool music : {false, true}) {
        SCOPED_TRACE(music ? "BGMUSIC.mp3" : "PSnd1.mp3");
        // Opened directly instead of through run, because the assets come from the pack here and
        // not from dir_; the output still goes to the file that SetUp named.
        std::unique_ptr<Audio> audio = makeSdlAudio(pack, nullptr);
        ASSERT_NE(audio, nullptr);
        if (music)
            audio->playMusic("BGMUSIC.mp3", true);
        else
            audio->playEffect("PSnd1.mp3");
        sleepMs(400);
        audio.reset();
        std::ifstream in(dir_ / "out.raw", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        int peak = 0;
        for (std::int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 1000);
    }
}

// Without a sound device the player reads one line about it, not the sound library's own
// complaints.
TEST(SdlAudioWithoutADevice, SaysSoInOneLine) {
    // Run through inChild so that everything printed, by the sound libraries too, ends up in
    // run.output and can be counted.
    const test_support::ChildRun run = test_support::inChild("velorine_no_sound", [] {
        ::setenv("SDL_AUDIODRIVER", "alsa", 1);
        ::setenv("AUDIODEV", "velorine_no_such_device", 1);  // fails even with a card
        CHILD_CHECK(makeSdlAudio("/no/assets", nullptr) == nullptr);
    });
    EXPECT_EQ(run.failures, 0) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the text.
    EXPECT_EQ(run.output.rfind("audio: no sound: ", 0), 0u) << run.output;
}

TEST(RecordingAudio, ReportsEveryRequestWithItsFields) {
    // Declared before the audio object, so it is destroyed after it and the pointer handed over
    // stays valid.
    Log log;
    std::unique_ptr<Audio> a = makeRecordingAudio("/no/assets", &log);
    a->playMusic("BGMUSIC.mp3", true);
    a->setMusicVolume(0.2f);
    const unsigned first = a->playEffect("PSnd1.mp3");
    const unsigned second = a->playEffect("Spray.mp3", true, 1.0f, 0.0f, 1.0f);
    a->stopEffect(second);
    a->stopAllEffects();
    a->setEffectsVolume(0.0f);

    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(a->musicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(a->effectsVolume(), 0.0f);

    struct Want {
        const char* ev;
        std::vector<std::pair<const char*, TraceValue>> fields;
    };
    // One row for each call above that changes something, in the same order. Comparing variants
    // compares the held type as well as the value, hence the explicit std::string and
    // std::int64_t.
    const Want want[] = {
        {"music",
         {{"op", std::string("play")}, {"file", std::string("BGMUSIC.mp3")}, {"loop", true}}},
        {"music", {{"op", std::string("volume")}, {"value", 0.2f}}},
        {"sfx",
         {{"op", std::string("play")},
          {"file", std::string("PSnd1.mp3")},
          {"loop", false},
          {"id", std::int64_t(first)}}},
        {"sfx",
         {{"op", std::string("play")},
          {"file", std::string("Spray.mp3")},
          {"loop", true},
          {"id", std::int64_t(second)}}},
        {"sfx", {{"op", std::string("stop")}, {"id", std::int64_t(second)}}},
        {"sfx", {{"op", std::string("stopall")}}},
        {"sfx", {{"op", std::string("volume")}, {"value", 0.0f}}},
    };
    ASSERT_EQ(log.events.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.events[i].ev, want[i].ev);
        // Equal counts, together with every wanted name being found below, rule out extra fields,
        // whatever order they come in.
        ASSERT_EQ(log.events[i].fields.size(), want[i].fields.size());
        for (const auto& [name, value] : want[i].fields) {
            const TraceValue* got = log.events[i].field(name);
            ASSERT_NE(got, nullptr) << name;
            EXPECT_EQ(*got, value) << name;
        }
    }
}

}  // namespace
