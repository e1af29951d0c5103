#pragma once
// The store file's text, read and written. See store.h for the format.

#include <map>
#include <optional>
#include <string>

namespace engine {

struct StoreContents {
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
};

// Null when the text is not a whole, well-formed store file.
std::optional<StoreContents> parseStore(const std::string& text);
std::string formatStore(const StoreContents& contents);

}  // namespace engine
