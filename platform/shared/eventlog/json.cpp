/*
 * Appends JSON text directly to a caller's string. The free functions write single literals and
 * replace what JSON cannot hold, while JsonWriter adds the structure, with beforeValue placing the
 * commas ahead of every key, value and opening bracket. The writer does not check its calls: each
 * begin needs its matching end, and each key needs one value after it.
 */
#include "json.h"

#include "shortest.h"

#include <charconv>
#include <cmath>

namespace cli {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    // The lead bytes c0 and c1 could only begin overlong forms, and f5 and above would pass
    // U+10FFFF, so these ranges leave them out. A continuation byte in the lead position also ends
    // at 0.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the string is invalid; this test also keeps the loop
    // below from reading past the end.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: c3 a9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xe9.
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

template <class T>
void appendNumber(std::string& out, T v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) v = 0;  // no "-0"
    appendShortest(out, v);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7f) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
            ++i;
            continue;
        }
        const std::size_t n = utf8Length(s, i);
        // Only one byte is skipped, so decoding picks up again at the next one. A three-byte
        // character cut to two bytes therefore gives two replacement characters.
        if (n == 0) {
            out += "\\ufffd";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, float v) {
    appendNumber(out, v);
}
void appendJsonNumber(std::string& out, double v) {
    appendNumber(out, v);
}

// A value after its key needs no comma, because the key already placed the one for the pair.
// Elsewhere a comma goes before all but the first entry of the innermost container; at the top
// level empty_ has no entry and nothing is added.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_.empty()) {
        if (!empty_.back()) out_ += ',';
        empty_.back() = false;
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    // Pushed after beforeValue, which has to mark the enclosing container as no longer empty, not
    // this new one.
    empty_.push_back(true);
}

void JsonWriter::endObject() {
    out_ += '}';
    empty_.pop_back();
}

void JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    empty_.push_back(true);
}

void JsonWriter::endArray() {
    out_ += ']';
    empty_.pop_back();
}

JsonWriter& JsonWriter::key(std::string_view k) {
    beforeValue();
    appendJsonString(out_, k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

void JsonWriter::value(std::nullptr_t) {
    beforeValue();
    out_ += "null";
}

void JsonWriter::value(bool v) {
    beforeValue();
    out_ += v ? "true" : "false";
}

void JsonWriter::value(std::int64_t v) {
    beforeValue();
    out_ += std::to_string(v);
}

void JsonWriter::value(std::uint64_t v) {
    beforeValue();
    out_ += std::to_string(v);
}

void JsonWriter::value(float v) {
    beforeValue();
    appendJsonNumber(out_, v);
}

void JsonWriter::value(double v) {
    beforeValue();
    appendJsonNumber(out_, v);
}

void JsonWriter::value(std::string_view v) {
    beforeValue();
    appendJsonString(out_, v);
}

// The text is not checked, and counts as a single value when commas are placed.
void JsonWriter::raw(std::string_view json) {
    beforeValue();
    out_ += json;
}

}  // namespace cli
