#pragma once
// The store file's text, read and written. See store.h for the format.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct StoreContents {
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
};

// The text starts with the store's header line: it is a store, whole or damaged. Anything
// else is some other file, never to be written over.
bool hasStoreHeader(std::string_view text);
// Null when the text is not a whole, well-formed store file.
std::optional<StoreContents> parseStore(const std::string& text);
std::string formatStore(const StoreContents& contents);

}  // namespace engine
