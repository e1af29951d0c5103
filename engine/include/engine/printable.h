#pragma once
// Text from files and scripts as it can be shown in one line of a message: control bytes,
// DEL and bytes that are not UTF-8 come out as \xNN, a backslash as \\, and a long text is
// cut with an ellipsis, so a damaged file cannot break the line, move the terminal's cursor
// or flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Quotes longer than this many bytes of the original are cut.
constexpr std::size_t kMaxQuotedBytes = 80;

// Paths get more room: their ends are what tells two apart.
constexpr std::size_t kMaxQuotedPathBytes = 240;

// `text` escaped and cut as above, in double quotes; a cut quote ends in "..." after them.
std::string printable(std::string_view text, std::size_t maxBytes = kMaxQuotedBytes);
inline std::string printablePath(std::string_view path) {
    return printable(path, kMaxQuotedPathBytes);
}

// Lines longer than this are cut.
constexpr std::size_t kMaxLineBytes = 1024;

// A whole message line made safe the same way, without quotes: for the last step before a
// line is written, so that nothing put into it can break it.
std::string printableLine(std::string_view line, std::size_t maxBytes = kMaxLineBytes);

// The one line on stderr for a pack file that cannot be used: `warning: picture "NAME": WHY`.
void warnAsset(std::string_view what, std::string_view name, std::string_view why);

}  // namespace engine
