/*
 * Turns events into JSON Lines in a memory buffer and writes that out in large pieces. Both record
 * and event ask the filter first, then place their fields between begin, which opens the object,
 * and end, which closes it and flushes once the buffer reaches 1 MiB. A failed write is
 * remembered, so every later flush returns false as well.
 */
#include "event_log.h"

#include <cerrno>
#include <type_traits>
#include <variant>

namespace cli {

namespace {
constexpr std::size_t kFlushAt = 1 << 20;
}

std::string formatFrameTime(std::int64_t frames) {
    // Milliseconds rounded half up, from whole frames: exact, so every run prints the same.
    const std::int64_t ms = (frames * 1000 + 30) / 60;
    std::string s = std::to_string(ms / 1000) + ".";
    const std::string frac = std::to_string(ms % 1000);
    // Pads the milliseconds to three digits: 1 frame gives 1030 / 60 = 17, so one zero goes in
    // front for "0.017".
    s.append(3 - frac.size(), '0');
    return s + frac;
}

EventLog::EventLog(std::FILE* out, std::function<std::int64_t()> clock)
    : out_(out), clock_(std::move(clock)) {}

EventLog::~EventLog() {
    flush();
}

void EventLog::begin(std::string_view ev) {
    buffer_ += "{\"t\":";
    buffer_ += formatFrameTime(clock_ ? clock_() : 0);
    buffer_ += ",\"ev\":";
    appendJsonString(buffer_, ev);
}

void EventLog::end() {
    buffer_ += "}\n";
    if (buffer_.size() >= kFlushAt) flush();
}

void EventLog::record(std::string_view ev, std::vector<engine::TraceField> fields) {
    if (!filter_.keeps(ev, fields)) return;
    begin(ev);
    for (const engine::TraceField& f : fields) {
        buffer_ += ',';
        appendJsonString(buffer_, f.name);
        buffer_ += ':';
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    buffer_ += "null";
                else if constexpr (std::is_same_v<T, bool>)
                    buffer_ += v ? "true" : "false";
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    buffer_ += std::to_string(v);
                else if constexpr (std::is_same_v<T, std::string>)
                    appendJsonString(buffer_, v);
                else
                    appendJsonNumber(buffer_, v);
            },
            f.value);
    }
    end();
}

void EventLog::event(std::string_view ev, const std::function<void(JsonWriter&)>& body) {
    if (!filter_.keeps(ev)) return;
    begin(ev);
    // The writer continues the object begun above, so its first key needs a comma.
    std::string fields;
    JsonWriter w(fields);
    w.beginObject();
    body(w);
    w.endObject();
    // A body that wrote nothing leaves "{}", two characters, and adds nothing. Otherwise the outer
    // braces are cut off: {"a":1} is 7 characters long, and the 5 from index 1 are copied.
    if (fields.size() > 2) {
        buffer_ += ',';
        buffer_.append(fields, 1, fields.size() - 2);
    }
    end();
}

bool EventLog::flush() {
    // Must run straight after the failing call, while errno still holds its reason.
    const auto fail = [this] {
        failed_ = true;
        readerGone_ = readerGone_ || errno == EPIPE;
    };
    if (!buffer_.empty() && out_) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) fail();
        // Cleared after a failed write too, so a later flush does not send the same text again.
        buffer_.clear();
    }
    if (out_ && std::fflush(out_) != 0) fail();
    return !failed_;
}

}  // namespace cli
