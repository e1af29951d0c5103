#include "engine/printable.h"

#include <cstdio>

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence starting at `s[i]` (1 for ASCII), or 0 when the
// bytes there are not one: stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xbf) return 0;
    return n;
}

// Appends `text` escaped, at most `maxBytes` of it; false when it was cut. A backslash is
// doubled only in a quote, where it could be taken for the start of an escape.
bool appendEscaped(std::string& out, std::string_view text, std::size_t maxBytes, bool quote) {
    std::size_t i = 0;
    while (i < text.size() && i < maxBytes) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        if (n > 1 && i + n <= maxBytes) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        if (n == 1 && c >= ' ' && c != 0x7f) {
            if (c == '\\' && quote) out += '\\';
            out += static_cast<char>(c);
        } else if (n > 1) {
            break;  // a character that does not fit before the cut
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        }
        ++i;
    }
    return i >= text.size();
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
    std::string out = "\"";
    const bool whole = appendEscaped(out, text, maxBytes, true);
    out += '"';
    if (!whole) out += "...";
    return out;
}

std::string printableLine(std::string_view line, std::size_t maxBytes) {
    std::string out;
    if (!appendEscaped(out, line, maxBytes, false)) out += "...";
    return out;
}

void warnAsset(std::string_view what, std::string_view name, std::string_view why) {
    const std::string line =
        "warning: " + std::string(what) + " " + printable(name) + ": " + std::string(why) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace engine
