#pragma once
// The recorder: every input that reaches the game, with the frame it came in, written as a
// `velorine sim` script that replays the session. A host feeds it from its input path; a
// fault report is then a file that plays the fault again.
//
// The file: the header (`recording 1`, `pack`, `seed`, `window`, the store's `store` lines and,
// for the last minutes of a longer session, `kept-from`), then one `at FRAME ...` line per
// input (the Java side's answers to the launch itself on `at launch` lines), then `end FRAME`. A
// frame is the number of fixed steps since launch; an input at frame F reached the game after F
// steps and before the next.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace velorine {

struct RecordingHeader {
    std::string pack;  // packHash() of the pack played on; empty: not named
    std::uint32_t seed = 1;
    int windowWidth = 0;  // 0: not named
    int windowHeight = 0;
    std::string storeLines;  // the store's lines at launch, as its file has them after its title
};

class Recorder {
  public:
    // Five minutes of frames at 60 a second: what a recording kept in memory holds.
    static constexpr std::int64_t kLastMinutes = 5 * 60 * 60;

    // `keepFrames` 0 keeps the whole session; otherwise only the inputs of the last
    // `keepFrames` frames are kept.
    explicit Recorder(RecordingHeader header, std::int64_t keepFrames = 0);

    void down(std::int64_t frame, engine::Vec2 p);
    void move(std::int64_t frame, engine::Vec2 p);
    void up(std::int64_t frame, engine::Vec2 p);
    void key(std::int64_t frame, int code);
    void background(std::int64_t frame);
    void foreground(std::int64_t frame);
    // Source "admob" or "java"; kind "banner", "full" or "rewarded".
    void adLoad(std::int64_t frame, std::string_view source, std::string_view kind);
    void adFail(std::int64_t frame, std::string_view source, std::string_view kind);
    void adReward(std::int64_t frame, std::string_view source);
    void adCallback(std::int64_t frame, std::string_view placement);
    void adDismiss(std::int64_t frame);
    // Any other script command, e.g. "open level 3".
    void command(std::int64_t frame, std::string_view text);

    // The recording of the session so far, ended at `endFrame`.
    std::string text(std::int64_t endFrame) const;
    // Writes it to `path` (through a temporary file beside it, so a reader never sees half of
    // it); false with the reason in `why`.
    bool write(const std::string& path, std::int64_t endFrame, std::string* why) const;
    // The same to an open descriptor with no allocation, for a crash handler.
    void writeTo(int fd, std::int64_t endFrame) const noexcept;

    // Between the two, the game is launching: what comes then (the Java side's answers to the
    // launch) is set before the replay's launch, on `at launch` lines.
    void launching() { launched_ = false; }
    void launched() { launched_ = true; }

    std::size_t inputs() const { return lines_.size(); }

    // Each line as it is recorded, the header's at once: for a page that keeps the file itself,
    // where the game may stop before it is asked for it.
    void setSink(std::function<void(const std::string&)> sink);

  private:
    struct Line {
        std::int64_t frame;
        std::string text;  // "at F ...\n"
    };
    void add(std::int64_t frame, std::string text);
    std::string headerLines() const;

    RecordingHeader header_;
    std::int64_t keepFrames_;
    std::int64_t keptFrom_ = 0;
    std::string headerText_;
    std::string launchText_;
    bool launched_ = true;
    std::deque<Line> lines_;
    std::function<void(const std::string&)> sink_;
};

// A coordinate in the shortest decimal that the script reads back as the same float.
std::string formatCoordinate(float v);

// The pack's manifest as a hash: the names and sizes of the files in `dir`, in name order, as
// 16 hex digits (FNV-1a, 64 bits). Empty when the folder cannot be read.
std::string packHash(const std::string& dir);


// `recording-YYYYMMDD-HHMMSS.txt` for now, in local time.
std::string recordingFileName();

}  // namespace velorine
