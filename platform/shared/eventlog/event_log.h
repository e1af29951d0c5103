#pragma once
// The sim's event log: JSON Lines with `t` (simulated seconds, three decimals) and `ev` first,
// then the fields in the order they were given. Engine services report through the Trace
// interface; the runner adds its own events (dump, state) with nested values.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/trace.h"
#include "event_filter.h"
#include "json.h"

namespace cli {

class EventLog : public engine::Trace {
  public:
    // `clock` gives the simulated time in frames of 1/60 s. Lines go to `out` (not owned).
    EventLog(std::FILE* out, std::function<std::int64_t()> clock);
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void record(std::string_view ev, std::vector<engine::TraceField> fields) override;
    // An event whose fields `body` writes as keys and values of the open object.
    void event(std::string_view ev, const std::function<void(JsonWriter&)>& body);
    // From now on only the events `filter` keeps are written.
    void setFilter(EventFilter filter) { filter_ = std::move(filter); }
    // Writes out what is buffered; false when the output failed.
    bool flush();
    // The output is a pipe whose reader has gone (with SIGPIPE ignored): nothing more can be
    // said to anyone.
    bool readerGone() const { return readerGone_; }

  private:
    void begin(std::string_view ev);
    void end();

    std::FILE* out_;
    std::function<std::int64_t()> clock_;
    std::string buffer_;
    bool failed_ = false;
    bool readerGone_ = false;
    EventFilter filter_;
};

// Frames to the log's time text: 30 → "0.500", 1 → "0.017".
std::string formatFrameTime(std::int64_t frames);

}  // namespace cli
