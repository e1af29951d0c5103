#pragma once
// Just enough of a JSON reader to check the event log: objects keep their keys in order.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runner_test {

struct Json {
    // A key and its value. Not a std::pair: a pair of a type still being defined does not
    // compile with every standard library.
    struct Field;

    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // strings; numbers as written
    std::vector<Json> items;
    std::vector<Field> fields;  // in order

    const Json* get(std::string_view key) const;
    std::string str(std::string_view key) const;
    std::vector<std::string> keys() const;
};

struct Json::Field {
    std::string first;
    Json second;
};

inline const Json* Json::get(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}
inline std::string Json::str(std::string_view key) const {
    const Json* v = get(key);
    return v && v->type == Type::String ? v->text : std::string();
}
inline std::vector<std::string> Json::keys() const {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.first);
    return out;
}

// Nothing when `text` is not exactly one JSON value.
std::optional<Json> parseJson(std::string_view text);

}  // namespace runner_test
