/*
 * Turns a text into a tree of Json values by recursive descent. parseJson runs a Reader whose
 * methods share one cursor, i_: value skips white space and picks a method by the next character,
 * and array and object call value again for what they hold. A method that reads something and
 * returns true leaves the cursor just past it. A false from any depth passes straight up to
 * parseJson, which then returns nothing, so a half-filled tree does not get out.
 */
#include "json_reader.h"

#include <charconv>

namespace runner_test {

namespace {

class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    // Wants a fresh `out`: strings, items and fields are appended to what it already holds.
    bool value(Json& out) {
        space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') return object(out);
        if (c == '[') return array(out);
        if (c == '"') {
            out.type = Json::Type::String;
            return string(out.text);
        }
        if (literal("true")) return out.type = Json::Type::Bool, out.boolean = true, true;
        if (literal("false")) return out.type = Json::Type::Bool, out.boolean = false, true;
        if (literal("null")) return out.type = Json::Type::Null, true;
        // Whatever fits nothing above ends here and fails for want of a digit. That is also how
        // `[1,]` is refused: after the comma, value meets the `]`.
        return number(out);
    }
    bool atEnd() {
        space();
        return i_ == s_.size();
    }

  private:
    void space() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r'))
            ++i_;
    }
    bool literal(std::string_view w) {
        // Near the end substr gives a shorter piece, so `tru` simply compares unequal.
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool number(Json& out) {
        const std::size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        const auto digits = [&] {
            const std::size_t d = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ > d;
        };
        if (!digits()) return false;
        // The comma steps over the dot before digits are asked for, so `1.` fails; `-` and `.5`
        // have already failed above.
        if (i_ < s_.size() && s_[i_] == '.' && (++i_, !digits())) return false;
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (!digits()) return false;
        }
        out.type = Json::Type::Number;
        out.text = std::string(s_.substr(start, i_ - start));
        std::from_chars(out.text.data(), out.text.data() + out.text.size(), out.number);
        return true;
    }
    bool string(std::string& out) {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            // A raw line break or tab inside a string is refused; only its escaped form is taken.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            c = s_[i_++];
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (i_ + 4 > s_.size()) return false;
                    unsigned cp = 0;
                    auto [p, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, cp, 16);
                    // from_chars stops at the first character that is not a hex digit, so `12g4`
                    // succeeds with two digits read; comparing the end pointer catches it.
                    if (ec != std::errc() || p != s_.data() + i_ + 4) return false;
                    i_ += 4;
                    if (cp < 0x80) {
                        out += static_cast<char>(cp);
                    } else if (cp < 0x800) {
                        // UTF-8 in two bytes: 0xe9 gives 0xc3 0xa9. The branch below makes three:
                        // 0x20ac gives 0xe2 0x82 0xac.
                        out += static_cast<char>(0xc0 | cp >> 6);
                        out += static_cast<char>(0x80 | (cp & 0x3f));
                    } else {
                        out += static_cast<char>(0xe0 | cp >> 12);
                        out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
                        out += static_cast<char>(0x80 | (cp & 0x3f));
                    }
                    break;
                }
                case '"':
                case '\\':
                case '/':
                    out += c;
                    break;
                default:
                    return false;
            }
        }
        // The loop also stops when the text runs out; only a closing quote ends a string.
        if (i_ >= s_.size()) return false;
        ++i_;
        return true;
    }
    bool array(Json& out) {
        out.type = Json::Type::Array;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
        while (true) {
            Json item;
            if (!value(item)) return false;
            out.items.push_back(std::move(item));
            space();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            return false;
        }
    }
    bool object(Json& out) {
        out.type = Json::Type::Object;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
        while (true) {
            space();
            std::string key;
            // The key is checked on each round, so a comma before `}` fails here.
            if (i_ >= s_.size() || s_[i_] != '"' || !string(key)) return false;
            space();
            if (i_ >= s_.size() || s_[i_] != ':') return false;
            ++i_;
            Json v;
            if (!value(v)) return false;
            // A repeated key is kept as a second field; Json::get returns the first.
            out.fields.push_back({std::move(key), std::move(v)});
            space();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            return false;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    Reader r(text);
    Json v;
    // The order matters: atEnd looks at what value left unread, so `1 2` yields nothing while `1`
    // and a line break pass.
    if (!r.value(v) || !r.atEnd()) return std::nullopt;
    return v;
}

}  // namespace runner_test
