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
    };
    Kind kind;
    int line = 0;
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

struct Script {
    std::vector<Command> commands;
    bool hasScreenshot() const;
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
