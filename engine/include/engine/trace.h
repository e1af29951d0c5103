#pragma once
// The engine's observation hook: services with a recording back end report what the game asked
// of them (a sound played, a store key written, an ad shown) as named events with fields.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A field value. Floats keep their own type so that 0.2f reads back as 0.2, not 0.2000000029.
using TraceValue = std::variant<std::nullptr_t, bool, std::int64_t, float, double, std::string>;

struct TraceField {
    std::string name;
    TraceValue value;
    TraceField(std::string n, bool v) : name(std::move(n)), value(v) {}
    TraceField(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    TraceField(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    TraceField(std::string n, float v) : name(std::move(n)), value(v) {}
    TraceField(std::string n, double v) : name(std::move(n)), value(v) {}
    TraceField(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    TraceField(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    TraceField(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
    TraceField(std::string n, std::nullptr_t) : name(std::move(n)), value(nullptr) {}
};

class Trace {
  public:
    virtual ~Trace() = default;
    // One event, e.g. record("sfx", {{"op", "play"}, {"file", "PSnd1.mp3"}, ...}).
    virtual void record(std::string_view ev, std::vector<TraceField> fields) = 0;
};

}  // namespace engine
