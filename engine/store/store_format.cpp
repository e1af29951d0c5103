/*
 * Turns a store's text into key maps and back. parseStore checks the final newline, then the
 * header, then hands each further line to parseLine; one bad line discards everything, so a caller
 * gets a whole store or null. formatStore writes the same grammar, so its output parses back as
 * long as the keys pass isValidStoreKey. hasStoreHeader asks less: it accepts a damaged store too,
 * which lets a caller tell one from a foreign file.
 */
#include "store_format.h"

#include <charconv>
#include <string_view>

#include "engine/store.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "velorine-store 1";

bool parseInt(std::string_view s, int* out) {
    if (s.empty() || s.front() == '+') return false;
    const char* end = s.data() + s.size();
    // from_chars stops at the first character that is not part of the number, so "12x" leaves p
    // short of end and fails; a number too big for int sets ec.
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && p == end;
}

bool parseLine(std::string_view line, StoreContents* c) {
    // For "i level 3" the type is 'i', the key "level" and the value "3". The value is all that
    // follows the second space, so "i level 3 4" fails in parseInt.
    if (line.size() < 2 || line[1] != ' ') return false;
    const char type = line[0];
    line.remove_prefix(2);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string key(line.substr(0, space));
    const std::string_view value = line.substr(space + 1);
    if (!isValidStoreKey(key)) return false;
    if (type == 'b') {
        if (value != "0" && value != "1") return false;
        // A repeated key is no error: the last line wins.
        c->bools[key] = value == "1";
        return true;
    }
    if (type == 'i') {
        int v = 0;
        if (!parseInt(value, &v)) return false;
        c->ints[key] = v;
        return true;
    }
    return false;
}

}  // namespace

bool isValidStoreKey(const std::string& key) {
    if (key.empty()) return false;
    for (const char ch : key) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and wrongly count as
        // control characters.
        const auto u = static_cast<unsigned char>(ch);
        if (u <= ' ' || u == 0x7f) return false;
    }
    return true;
}

bool hasStoreHeader(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader) return false;
    text.remove_prefix(kHeader.size());
    // The header must fill its line, so "velorine-store 12" is refused. A lone "\r" is a file cut
    // between CR and LF.
    return text.empty() || text.front() == '\n' || text.substr(0, 2) == "\r\n" || text == "\r";
}

std::optional<StoreContents> parseStore(const std::string& text) {
    // Every line, the last too, ends in a newline: a file cut short mid-line is not whole.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    StoreContents c;
    std::string_view rest(text);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // nl is always found, because the text is known to end in a newline.
        rest.remove_prefix(nl + 1);
        // An editor on another system ends lines in CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
        } else if (!parseLine(line, &c)) {
            return std::nullopt;
        }
    }
    return c;
}

std::string storeKeyLinesOfText(const std::string& text) {
    const std::optional<StoreContents> c = parseStore(text);
    if (!c) return "";
    // The extra 1 skips the newline after the header.
    return formatStore(*c).substr(kHeader.size() + 1);
}

std::string formatStore(const StoreContents& c) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : c.bools) out += "b " + key + (value ? " 1\n" : " 0\n");
    for (const auto& [key, value] : c.ints) out += "i " + key + " " + std::to_string(value) + "\n";
    return out;
}

}  // namespace engine
