/*
 * Cuts text into numbered entry lines and then into words, and reads a whole file with a worded
 * error on failure. The lines are views into the caller's text, which must outlive them; the words
 * are copies.
 */
#include "lines.h"

#include "engine/asset_file.h"
#include "engine/printable.h"

namespace manifest::lines {

std::vector<Line> entryLines(std::string_view text) {
    std::vector<Line> out;
    int number = 0;
    size_t pos = 0;
    // With <=, a last line without a newline is still handled: "a\nb" gives pos 0, 2, then 4, past
    // size 3.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before the filter, so skipped blanks and comments still advance it and errors
        // match the file.
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#') out.push_back({number, line});
    }
    return out;
}

bool splitWords(std::string_view line, std::vector<std::string>* words, std::string* problem,
                bool* lastQuoted) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            // A quote opens a quoted word only at a word's start, so a"b stays one word, "" gives
            // an empty word and "a"b gives two.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                *problem = "unterminated quote";
                return false;
            }
            words->emplace_back(line.substr(i + 1, end - i - 1));
            if (lastQuoted) *lastQuoted = true;
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        words->emplace_back(line.substr(i, end - i));
        if (lastQuoted) *lastQuoted = false;
        i = end;
    }
    return true;
}

std::optional<std::string> readWhole(const std::string& path, const char* what,
                                     std::string* error) {
    std::string text, why;
    if (!engine::readLocalText(path, kMaxTextBytes, (std::string("a ") + what).c_str(), &text,
                               &why)) {
        if (error)
            *error = std::string("cannot read the ") + what + " " + engine::printablePath(path) +
                     ": " + why;
        return std::nullopt;
    }
    return text;
}

}  // namespace manifest::lines
