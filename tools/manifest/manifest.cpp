/*
 * Turns manifest text into a list of pictures, sounds and particle effects, one entry a line. The
 * extension of the first word picks the parser for the rest, and the first problem ends the parse
 * with its line number. Once every line is read, a second pass checks that each particle texture
 * is a listed picture. Comparing the result with the files on disk is a separate step, which the
 * parse does not need.
 */
#include "manifest/manifest.h"

#include "lines.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

namespace manifest {

const std::vector<std::string_view> kPictureStyles = {
    "flat",  "mask",  "speckle", "frame", "shade", "transparent", "brush", "particle", "cardback",
    "ring1", "ring2", "ring3",   "ring4", "ring5", "ring6",       "ring7", "ring8"};

const std::vector<std::string_view> kSoundKinds = {"tone",       "chime",     "pop", "clicks",
                                                   "noise-loop", "buzz-loop", "tune"};

namespace {

constexpr int kMaxPictureSide = 4096;
constexpr double kMaxSoundSeconds = 60;
constexpr double kBurstSeconds = 0.3;

// The size test must come first: for a shorter string the subtraction would wrap and substr would
// throw.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool contains(const std::vector<std::string_view>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Succeeds only if the whole string is the number, so "12px", " 12" and an empty string fail. On
// failure *out may already be changed: "12px" leaves 12 there.
bool parseInt(std::string_view s, int* out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool parseNumber(std::string_view s, double* out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Splits at the first comma, so in "1,2,3" the second half is "2,3" and fails as a number.
bool parsePair(std::string_view s, double* x, double* y) {
    size_t comma = s.find(',');
    return comma != std::string_view::npos && parseNumber(s.substr(0, comma), x) &&
           parseNumber(s.substr(comma + 1), y);
}

bool parseColor(std::string_view s, Color* out) {
    // The length test guarantees that the fixed offsets below stay inside the string.
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + 1, s.data() + 7, value, 16);
    // Parsing stops at the first character that is not a hex digit, so "#12345g" ends early and is
    // refused.
    if (ec != std::errc() || ptr != s.data() + 7) return false;
    // The casts keep the low eight bits: #FF8040 gives 0xFF, then 0xFF80 cut to 0x80, then 0x40.
    out->r = static_cast<std::uint8_t>(value >> 16);
    out->g = static_cast<std::uint8_t>(value >> 8);
    out->b = static_cast<std::uint8_t>(value);
    return true;
}

// The pack is one flat folder: a name must stay inside it.
bool safeFileName(std::string_view name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files.
    if (name.empty() || name.front() == '.' || name.front() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Bytes outside ASCII fail whether char is signed or not: they are either negative or
        // above 0x7f. Spaces inside a name pass, but the manifest must then quote it.
        return c >= 0x20 && c < 0x7f && c != '/' && c != '\\' && c != '"';
    });
}

bool parsePicture(const std::vector<std::string>& w, Picture* p, std::string* problem) {
    if (w.size() != 5) {
        *problem = "a picture needs: NAME WIDTH HEIGHT #RRGGBB STYLE";
        return false;
    }
    if (!parseInt(w[1], &p->width) || !parseInt(w[2], &p->height) || p->width < 1 ||
        p->height < 1 || p->width > kMaxPictureSide || p->height > kMaxPictureSide) {
        *problem = "bad picture size '" + w[1] + " " + w[2] + "'";
        return false;
    }
    if (!parseColor(w[3], &p->color)) {
        *problem = "bad colour '" + w[3] + "' (want #RRGGBB)";
        return false;
    }
    if (!contains(kPictureStyles, w[4])) {
        *problem = "unknown picture style '" + w[4] + "'";
        return false;
    }
    p->style = w[4];
    return true;
}

bool parseSound(const std::vector<std::string>& w, Sound* s, std::string* problem) {
    if (w.size() != 3 && w.size() != 4) {
        *problem = "a sound needs: NAME KIND SECONDS [HZ]";
        return false;
    }
    if (!contains(kSoundKinds, w[1])) {
        *problem = "unknown sound kind '" + w[1] + "'";
        return false;
    }
    s->kind = w[1];
    // Written as !(x > 0) because from_chars can yield NaN: every comparison with NaN is false, so
    // x <= 0 would let it through. Infinity falls to the upper limit.
    if (!parseNumber(w[2], &s->seconds) || !(s->seconds > 0) || s->seconds > kMaxSoundSeconds) {
        *problem = "bad sound duration '" + w[2] + "'";
        return false;
    }
    // The frequency is optional; with three words hz keeps the value the caller's Sound came with.
    if (w.size() == 4 && (!parseNumber(w[3], &s->hz) || !(s->hz > 0) || s->hz > 11000)) {
        *problem = "bad frequency '" + w[3] + "'";
        return false;
    }
    return true;
}

// Returns false for an unknown key, an unreadable value and one out of range alike, so the caller
// reports them all the same way. Fields are written before their range is checked, so *p must be
// dropped on failure. A repeated key overwrites the earlier value.
bool parseParticleParam(std::string_view key, std::string_view value, Particles* p) {
    if (key == "count") return parseInt(value, &p->count) && p->count >= 1 && p->count <= 2000;
    if (key == "duration") return parseNumber(value, &p->duration) && p->duration > 0;
    if (key == "life") return parseNumber(value, &p->life) && p->life > 0;
    if (key == "speed") return parseNumber(value, &p->speed);
    if (key == "angle") return parseNumber(value, &p->angle);
    if (key == "spread") return parseNumber(value, &p->spread) && p->spread >= 0;
    if (key == "gravity") return parsePair(value, &p->gravityX, &p->gravityY);
    if (key == "size") return parseNumber(value, &p->size) && p->size >= 0;
    if (key == "endsize") return parseNumber(value, &p->endSize) && p->endSize >= 0;
    if (key == "color") return parseColor(value, &p->color);
    if (key == "endcolor") return parseColor(value, &p->endColor);
    if (key == "alpha") return parseNumber(value, &p->alpha) && p->alpha >= 0 && p->alpha <= 1;
    if (key == "endalpha")
        return parseNumber(value, &p->endAlpha) && p->endAlpha >= 0 && p->endAlpha <= 1;
    if (key == "var") return parsePair(value, &p->varX, &p->varY);
    if (key == "blend") {
        p->additive = value == "add";
        return value == "add" || value == "normal";
    }
    return false;
}

bool parseParticles(const std::vector<std::string>& w, Particles* p, std::string* problem) {
    if (w.size() < 3) {
        *problem = "particles need: NAME KIND TEXTURE [KEY=VALUE ...]";
        return false;
    }
    if (w[1] != "burst" && w[1] != "stream") {
        *problem = "unknown particle kind '" + w[1] + "' (want burst or stream)";
        return false;
    }
    p->kind = w[1];
    // Set before the parameters are read, so that duration= can replace the default of a burst.
    p->duration = p->kind == "burst" ? kBurstSeconds : -1;
    p->texture = w[2];
    if (!endsWith(p->texture, ".png")) {
        *problem = "particle texture '" + p->texture + "' is not a .png";
        return false;
    }
    for (size_t i = 3; i < w.size(); ++i) {
        // Splits at the first '=': "gravity=0,-80" gives the key "gravity" and the value "0,-80".
        size_t eq = w[i].find('=');
        std::string_view word = w[i];
        if (eq == std::string::npos ||
            !parseParticleParam(word.substr(0, eq), word.substr(eq + 1), p)) {
            *problem = "bad particle parameter '" + w[i] + "'";
            return false;
        }
    }
    // A stream has no length of its own, so duration=2 is accepted but put back to -1. The value
    // is still checked on the way: duration=0 fails for a stream too.
    if (p->kind == "stream") p->duration = -1;
    return true;
}

}  // namespace

std::vector<std::string> Manifest::fileNames() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
}

// The pointer leads into entries, so it holds only while that list stays unchanged. Returns null
// when no name matches; case counts.
const Entry* Manifest::find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::optional<Manifest> parseManifest(std::string_view text, std::string* error) {
    Manifest result;
    std::set<std::string, std::less<>> seen;
    // Every failure leaves through here; returning nullopt drops the entries gathered so far.
    auto fail = [&](int line, const std::string& problem) {
        if (error) *error = "manifest line " + std::to_string(line) + ": " + problem;
        return std::nullopt;
    };

    for (const auto& [lineNo, line] : lines::entryLines(text)) {
        std::vector<std::string> words;
        std::string problem;
        if (!lines::splitWords(line, &words, &problem)) return fail(lineNo, problem);

        Entry entry;
        // There is always a first word: entryLines drops lines made only of spaces, tabs and
        // carriage returns, the same characters splitWords splits at. The two sets must stay
        // alike.
        entry.name = words[0];
        // Kept so that the texture check, which runs after all lines are read, can still name the
        // line.
        entry.line = lineNo;
        if (!safeFileName(entry.name)) return fail(lineNo, "bad file name '" + entry.name + "'");
        if (seen.contains(entry.name)) return fail(lineNo, "'" + entry.name + "' listed twice");

        // Stays false for an unknown extension, so that case reaches the same failure return as a
        // parser's error.
        bool ok = false;
        if (endsWith(entry.name, ".png")) {
            Picture p;
            ok = parsePicture(words, &p, &problem);
            entry.asset = p;
        } else if (endsWith(entry.name, ".mp3")) {
            Sound s;
            ok = parseSound(words, &s, &problem);
            entry.asset = s;
        } else if (endsWith(entry.name, ".plist")) {
            Particles p;
            ok = parseParticles(words, &p, &problem);
            entry.asset = p;
        } else {
            problem = "'" + entry.name + "' is not a .png, .mp3 or .plist";
        }
        if (!ok) return fail(lineNo, problem);
        // Must come before the push_back, which moves the name out of entry.
        seen.insert(entry.name);
        result.entries.push_back(std::move(entry));
    }

    // Particle files may name their texture before or after it is listed.
    for (const Entry& e : result.entries) {
        const Particles* p = e.particles();
        if (!p) continue;
        const Entry* texture = result.find(p->texture);
        if (!texture || !texture->picture())
            return fail(e.line, "texture '" + p->texture + "' is not a picture of the pack");
    }
    return result;
}

// A file that cannot be read sets *unreadable to true, while one that is read but does not parse
// sets it to false; both return nullopt.
std::optional<Manifest> loadManifest(const std::string& path, std::string* error,
                                     bool* unreadable) {
    return lines::load<Manifest>(path, "manifest", error, parseManifest, unreadable);
}

std::vector<std::string> missingFiles(const Manifest& manifest, const std::string& assetDir) {
    std::vector<std::string> missing;
    for (const Entry& e : manifest.entries) {
        std::error_code ec;
        // The error_code overload does not throw: a path that cannot be examined counts as
        // missing, as does a folder of that name.
        if (!std::filesystem::is_regular_file(std::filesystem::path(assetDir) / e.name, ec))
            missing.push_back(e.name);
    }
    return missing;
}

}  // namespace manifest
