#pragma once
// The text format the manifest and the labels share: one entry a line, # comments, words
// split at spaces unless quoted.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/printable.h"

namespace manifest::lines {

struct Line {
    int number = 0;  // from 1
    std::string_view text;
};

// The lines that hold entries: not blank, not comments.
std::vector<Line> entryLines(std::string_view text);

// Splits a line into words; a word in double quotes may hold spaces. `lastQuoted`, when given,
// tells whether the last word was quoted.
bool splitWords(std::string_view line, std::vector<std::string>* words, std::string* problem,
                bool* lastQuoted = nullptr);

// The real files are tens of kilobytes; a larger one is not a manifest.
constexpr std::size_t kMaxTextBytes = 4u << 20;

// The whole file, a regular one of at most kMaxTextBytes (or "-", standard input); an error
// names it (`what` says what it is).
std::optional<std::string> readWhole(const std::string& path, const char* what, std::string* error);

// Reads the file and parses it; an error names the file.
template <class T>
std::optional<T> load(const std::string& path, const char* what, std::string* error,
                      const std::function<std::optional<T>(std::string_view, std::string*)>& parse,
                      bool* unreadable = nullptr) {
    const std::optional<std::string> text = readWhole(path, what, error);
    if (unreadable) *unreadable = !text;
    if (!text) return std::nullopt;
    std::optional<T> result = parse(*text, error);
    if (!result && error) *error = engine::printablePath(path) + ": " + *error;
    return result;
}

}  // namespace manifest::lines
