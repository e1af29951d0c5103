#pragma once
// The sim's script language: one command per line, `#` comments, decimal numbers. The whole
// script is parsed before anything runs, so a mistake on line 40 runs nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads.h"
#include "engine/geometry.h"

namespace cli {

enum class AdSource { Admob, Java };

struct Command {
    enum class Kind {
        Frames,  // `wait` and `frames`, in whole frames
        Down,
        Move,
        Up,
        Tap,
        Drag,
        Key,
        Background,
        Foreground,
        AdLoad,
        AdFail,
        AdCallback,
        AdReward,
        JavaMissing,
        Dump,
        State,
        Screenshot,
        AdDismiss,     // the player closes the full-screen ad showing
        OpenLevel,     // straight into level `key`, as the level map opens it
        OpenRingGame,  // the ring memory game over the running engagement
    };
    Kind kind;
    int line = 0;
    // `at FRAME`: the frame since launch the command happens after; the frames up to it run
    // first. Nothing for a command without it.
    std::optional<std::int64_t> at;
    // `at launch`: a word from the Java side the game heard while it launched, so it is set
    // before the launch.
    bool atLaunch = false;
    std::int64_t frames = 0;  // Frames; Drag: frames the moves are spread over
    engine::Vec2 a, b;        // the point; Drag: from a to b
    int steps = 10;           // Drag
    int key = 0;              // Key
    AdSource source = AdSource::Admob;
    engine::AdKind adKind = engine::AdKind::Banner;
    std::string text;  // AdCallback: placement; JavaMissing: method or "all"; Screenshot: file
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// A key of the store the run starts with, as the store file writes it.
struct StoreEntry {
    bool isInt = false;
    std::string key;
    int value = 0;
};

// What a recording says about the session it came from, in the lines before its commands.
struct Header {
    int recording = 0;  // the recording format; 0 for a script written by hand
    std::string pack;   // the hash of the pack it was played on; empty when not named
    std::optional<std::uint32_t> seed;
    std::optional<std::pair<int, int>> window;  // the window's size in screen pixels
    std::vector<StoreEntry> store;              // the store's keys at launch
    std::int64_t keptFrom = 0;        // a last-minutes recording: what came before was not kept
    std::optional<std::int64_t> end;  // the frame the session ended at
};

inline constexpr int kRecordingFormat = 1;

struct Script {
    Header header;
    std::vector<Command> launch;  // the `at launch` lines, run before the game launches
    std::vector<Command> commands;
    bool hasScreenshot() const;
    // The store file's text of the `store` lines.
    std::string storeText() const;
};

// The script, or the first error with its line number.
std::optional<Script> parseScript(std::string_view text, ScriptError* error);

// Seconds written as a decimal, to whole frames of 1/60 s rounded up (exactly: "0.1" is 6
// frames, not 7). Nothing for text that is not a non-negative decimal.
std::optional<std::int64_t> secondsToFrames(std::string_view text);

// Ad kinds and sources by their script names.
std::optional<engine::AdKind> adKindByName(std::string_view name);
std::optional<AdSource> adSourceByName(std::string_view name);
const char* placementOf(engine::AdKind kind);

}  // namespace cli
