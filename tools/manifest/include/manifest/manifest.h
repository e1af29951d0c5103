#pragma once
// The placeholder asset pack's manifest: every picture, sound and particle file the game can
// ask for, with what the generator needs to make it. The file format is described at the top
// of assets/manifest.txt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace manifest {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// A ".png" line: size in pixels, base colour and a style keyword (see kPictureStyles).
struct Picture {
    int width = 0;
    int height = 0;
    Color color;
    std::string style;
};

// A ".mp3" line: what to synthesise (see kSoundKinds), for how long, and an optional pitch
// or filter frequency (0 = the kind's default).
struct Sound {
    std::string kind;
    double seconds = 0;
    double hz = 0;
};

// A ".plist" line. A burst emits for `duration` seconds, a stream forever (duration -1).
struct Particles {
    std::string kind;     // "burst" or "stream"
    std::string texture;  // a picture of the same manifest
    double duration = 0;  // seconds; -1 for a stream
    int count = 40;       // maxParticles
    double life = 0.8;    // seconds
    double speed = 120;
    double angle = 90;    // degrees, 0 = right, 90 = up
    double spread = 180;  // angle variance in degrees
    double gravityX = 0;
    double gravityY = 0;
    double size = 24;  // start size in pixels
    double endSize = 8;
    Color color{255, 255, 255};
    Color endColor{255, 255, 255};
    double alpha = 1;
    double endAlpha = 0;
    double varX = 0;  // source position variance
    double varY = 0;
    bool additive = true;
};

struct Entry {
    std::string name;  // file name inside the pack
    int line = 0;      // line in the manifest, for messages
    std::variant<Picture, Sound, Particles> asset;

    const Picture* picture() const { return std::get_if<Picture>(&asset); }
    const Sound* sound() const { return std::get_if<Sound>(&asset); }
    const Particles* particles() const { return std::get_if<Particles>(&asset); }
};

struct Manifest {
    std::vector<Entry> entries;  // in file order

    std::vector<std::string> fileNames() const;
    const Entry* find(std::string_view name) const;
};

extern const std::vector<std::string_view> kPictureStyles;
extern const std::vector<std::string_view> kSoundKinds;

// Parses manifest text. On failure returns nothing and, when `error` is given, sets it to one
// line naming the manifest line and the problem.
std::optional<Manifest> parseManifest(std::string_view text, std::string* error);

// Reads and parses a manifest file. `unreadable`, when given, tells a file that could not be
// read at all (missing, not a regular file, too large) from one that does not parse.
std::optional<Manifest> loadManifest(const std::string& path, std::string* error,
                                     bool* unreadable = nullptr);

// Names of the manifest's files that are not regular files in `assetDir`, in manifest order.
std::vector<std::string> missingFiles(const Manifest& manifest, const std::string& assetDir);


}  // namespace manifest
