#pragma once
// A small streaming JSON writer for the event log: strings escaped to valid UTF-8 JSON, floats
// in their shortest round-trip form, keys in the order they are written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Appends `s` as a JSON string literal. Bytes that are not valid UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view s);
// Shortest text that reads back as the same value; null for NaN and infinities.
void appendJsonNumber(std::string& out, float v);
void appendJsonNumber(std::string& out, double v);

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Inside an object: the next value's key.
    JsonWriter& key(std::string_view k);

    void value(std::nullptr_t);
    void value(bool v);
    void value(int v) { value(static_cast<std::int64_t>(v)); }
    void value(std::int64_t v);
    void value(std::uint64_t v);
    void value(float v);
    void value(double v);
    void value(std::string_view v);
    void value(const char* v) { value(std::string_view(v)); }
    void value(const std::string& v) { value(std::string_view(v)); }
    // Text that is already JSON.
    void raw(std::string_view json);

  private:
    void beforeValue();

    std::string& out_;
    std::vector<bool> empty_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace cli
