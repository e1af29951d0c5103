/*
 * Turns each input into one script line, keeps the lines in memory and joins them into a recording
 * on demand. The input methods build their words and hand them to add(), which stamps the frame,
 * feeds the sink and drops lines too old to keep. text() and writeTo() must keep the same order:
 * header, launch lines, the kept-from line if anything was dropped, inputs, end. The pack hash and
 * the file name stand apart from this.
 */
#include "platform/recorder.h"

#include "engine/input.h"
#include "shortest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace velorine {

namespace {

// The script reads at most this far from the middle of the screen.
constexpr float kMaxCoordinate = 1e7f;

// One write() may take only part of the bytes, so the loop goes on from where it stopped. An error
// or a zero count ends it silently, with the rest unwritten.
void putAll(int fd, const char* s, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t done = ::write(fd, s, n);
        if (done <= 0) return;
        s += done;
        n -= static_cast<std::size_t>(done);
    }
}

// "end F\n" into `buf`, without allocating.
std::size_t endLine(char* buf, std::size_t size, std::int64_t frame) noexcept {
    std::memcpy(buf, "end ", 4);
    // The last byte is kept back for the newline. The longest 64-bit frame takes 20 characters, so
    // "end ", the number and the newline need 25 of the callers' 32 bytes.
    const auto [p, ec] = std::to_chars(buf + 4, buf + size - 1, frame);
    (void)ec;
    *p = '\n';
    return static_cast<std::size_t>(p + 1 - buf);
}

}  // namespace

std::string formatCoordinate(float v) {
    // NaN and infinity become 0, and 2e7 becomes 1e7, so the line still holds a number in the
    // script's range.
    if (!std::isfinite(v)) v = 0;
    return cli::shortestFixed(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
}

Recorder::Recorder(RecordingHeader header, std::int64_t keepFrames)
    : header_(std::move(header)), keepFrames_(keepFrames) {
    // Built once here, so that writeTo() finds it ready and need not allocate.
    headerText_ = headerLines();
}

std::string Recorder::headerLines() const {
    std::string h = "# velorine recording: replay it with `velorine sim --script FILE`\n";
    h += "recording 1\n";
    if (!header_.pack.empty()) h += "pack " + header_.pack + "\n";
    h += "seed " + std::to_string(header_.seed) + "\n";
    if (header_.windowWidth > 0 && header_.windowHeight > 0)
        h += "window " + std::to_string(header_.windowWidth) + " " +
             std::to_string(header_.windowHeight) + "\n";
    std::istringstream lines(header_.storeLines);
    // Empty lines are left out: "a", "" and "b" give `store a` and `store b`.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) h += "store " + line + "\n";
    return h;
}

void Recorder::add(std::int64_t frame, std::string text) {
    // Launch lines carry no frame and are not dropped by age, so a trimmed session still has its
    // launch.
    if (!launched_) {
        const std::string line = "at launch " + text + "\n";
        if (sink_) sink_(line);
        launchText_ += line;
        return;
    }
    lines_.push_back({frame, "at " + std::to_string(frame) + " " + text + "\n"});
    if (sink_) sink_(lines_.back().text);
    if (keepFrames_ <= 0) return;
    // With keepFrames_ 18000, an input at frame 20000 drops those before frame 2000; if the last
    // one dropped was at 1990, keptFrom_ becomes 1991. Inputs of one frame go together. This runs
    // only when an input comes, so a quiet spell drops nothing.
    while (!lines_.empty() && lines_.front().frame < frame - keepFrames_) {
        keptFrom_ = lines_.front().frame + 1;
        lines_.pop_front();
    }
}

namespace {
std::string point(const char* what, engine::Vec2 p) {
    return std::string(what) + " " + formatCoordinate(p.x) + " " + formatCoordinate(p.y);
}
}  // namespace

void Recorder::down(std::int64_t frame, engine::Vec2 p) {
    add(frame, point("down", p));
}
void Recorder::move(std::int64_t frame, engine::Vec2 p) {
    add(frame, point("move", p));
}
void Recorder::up(std::int64_t frame, engine::Vec2 p) {
    add(frame, point("up", p));
}
void Recorder::key(std::int64_t frame, int code) {
    add(frame, code == engine::kKeyBack ? std::string("key back") : "key " + std::to_string(code));
}
void Recorder::background(std::int64_t frame) {
    add(frame, "background");
}
void Recorder::foreground(std::int64_t frame) {
    add(frame, "foreground");
}
void Recorder::adLoad(std::int64_t frame, std::string_view source, std::string_view kind) {
    add(frame, "ad load " + std::string(source) + " " + std::string(kind));
}
void Recorder::adFail(std::int64_t frame, std::string_view source, std::string_view kind) {
    add(frame, "ad fail " + std::string(source) + " " + std::string(kind));
}
void Recorder::adReward(std::int64_t frame, std::string_view source) {
    add(frame, "ad reward " + std::string(source));
}
void Recorder::adCallback(std::int64_t frame, std::string_view placement) {
    // The script takes the placement as the rest of its line: one line it must stay.
    std::string name(placement);
    // "a#b" becomes "a b", and a name left with only blanks becomes "?", so the command keeps an
    // argument.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r' || c == '#'; }, ' ');
    // assign(1, '?'), not = "?": GCC 12 at -O3 warns of an overlapping copy in the latter.
    if (name.find_first_not_of(" \t") == std::string::npos) name.assign(1, '?');
    add(frame, "ad callback " + name);
}
void Recorder::adDismiss(std::int64_t frame) {
    add(frame, "ad dismiss");
}
void Recorder::command(std::int64_t frame, std::string_view text) {
    add(frame, std::string(text));
}

void Recorder::setSink(std::function<void(const std::string&)> sink) {
    sink_ = std::move(sink);
    if (!sink_) return;
    // A sink set late first gets all that is still held, in the order of text() but without the
    // kept-from line.
    sink_(headerText_ + launchText_);
    for (const Line& l : lines_) sink_(l.text);
}

std::string Recorder::text(std::int64_t endFrame) const {
    std::string out = headerText_ + launchText_;
    if (keptFrom_ > 0) out += "kept-from " + std::to_string(keptFrom_) + "\n";
    for (const Line& l : lines_) out += l.text;
    char buf[32];
    out.append(buf, endLine(buf, sizeof buf, endFrame));
    return out;
}

bool Recorder::write(const std::string& path, std::int64_t endFrame, std::string* why) const {
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (why) *why = std::strerror(errno);
            return false;
        }
        const std::string t = text(endFrame);
        out.write(t.data(), static_cast<std::streamsize>(t.size()));
        // Flushed before the check, so that a full disk shows here and not at the close, where
        // nothing would see it.
        out.flush();
        if (!out) {
            if (why) *why = std::strerror(errno);
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The scope above has closed the file by now. If the rename fails, an earlier recording at
    // `path` stays as it was.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (why) *why = ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void Recorder::writeTo(int fd, std::int64_t endFrame) const noexcept {
    putAll(fd, headerText_.data(), headerText_.size());
    putAll(fd, launchText_.data(), launchText_.size());
    if (keptFrom_ > 0) {
        char buf[40];
        std::memcpy(buf, "kept-from ", 10);
        const auto [p, ec] = std::to_chars(buf + 10, buf + sizeof buf - 1, keptFrom_);
        (void)ec;
        *p = '\n';
        putAll(fd, buf, static_cast<std::size_t>(p + 1 - buf));
    }
    for (const Line& l : lines_) putAll(fd, l.text.data(), l.text.size());
    char buf[32];
    putAll(fd, buf, endLine(buf, sizeof buf, endFrame));
}

std::string packHash(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    // A file whose size cannot be read is left out, but a failed walk gives an empty result, not
    // the hash of half a pack.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const std::uintmax_t size = it->file_size(e);
        if (e) continue;
        files.emplace_back(fs::relative(it->path(), dir, e).generic_string(), size);
    }
    if (ec || files.empty()) return "";
    // The walk's order is unspecified, so sorting gives the same pack the same hash. Contents are
    // not read: a file edited without changing its size keeps the hash.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0;
        h *= 1099511628211ull;  // a separator, so "ab"+"c" is not "a"+"bc"
    };
    for (const auto& [name, size] : files) {
        mix(name);
        mix(std::to_string(size));
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string recordingFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // Two calls within one second give the same name.
    std::strftime(buf, sizeof buf, "recording-%Y%m%d-%H%M%S.txt", &local);
    return buf;
}

}  // namespace velorine
