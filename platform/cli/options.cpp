/*
 * Sorts a subcommand's argument words into valued options, flags and positional words, then turns
 * option text into typed values. The constructor does the sorting and refuses whatever the
 * caller's lists don't cover; number and the parse functions look at a value's text only when it
 * is asked for, so a malformed number surfaces later than an unknown option. Mistakes leave as
 * UsageError, with unrecognised text passed through shown first. parseAdList and parseWindowSize
 * take plain strings, so they work without an Options object.
 */
#include "options.h"

#include <algorithm>
#include <charconv>

#include "engine/printable.h"
#include "engine/renderer.h"

namespace cli {

namespace {

// What the user typed, as it goes into an error line.
std::string shown(const std::string& word) {
    return engine::printable(word);
}

// Empty pieces are kept: "a,,b" gives three pieces and an empty string gives one empty piece, so
// callers decide what an empty piece means.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

std::optional<std::int64_t> wholeNumber(const std::string& s) {
    std::int64_t v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use, so the end pointer must be compared
    // too: "12x" parses as 12 but is refused here. A value beyond 64 bits is refused through ec.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

Options::Options(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                 std::size_t maxPositional, const std::vector<std::string>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A bare "--" is too short for this branch and ends as an unknown option below, while a
        // lone "-" counts as a positional word.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a.substr(2), value;
            bool inline_value = false;
            // Only the first '=' divides, so "--record=a=b" gives the name record and the value
            // a=b.
            if (const std::size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inline_value = true;
            }
            if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                if (inline_value) throw UsageError(shown("--" + name) + " takes no value");
                if (!flags_.insert(name).second) throw UsageError("--" + name + " given twice");
                continue;
            }
            if (std::find(valued.begin(), valued.end(), name) == valued.end())
                throw UsageError("unknown option " + shown("--" + name));
            if (!inline_value) {
                if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
                // The next word is taken whatever it looks like, even with leading dashes, and the
                // increment keeps the loop from reading it again as an option.
                value = args[++i];
            }
            if (values_.count(name)) throw UsageError("--" + name + " given twice");
            values_[name] = value;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            throw UsageError("unknown option " + shown(a));
        } else {
            if (positional_.size() >= maxPositional)
                throw UsageError("unexpected argument " + shown(a));
            positional_.push_back(a);
        }
    }
}

std::optional<std::string> Options::get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// An option given with an empty value, as in "--store=", counts as given: the result is the empty
// string, not the fallback.
std::string Options::get(const std::string& name, const std::string& fallback) const {
    return get(name).value_or(fallback);
}

std::int64_t Options::number(const std::string& name, std::int64_t fallback, std::int64_t lo,
                             std::int64_t hi) const {
    const std::optional<std::string> text = get(name);
    // The fallback is returned as it is, without a check against lo and hi.
    if (!text) return fallback;
    const std::optional<std::int64_t> v = wholeNumber(*text);
    if (!v || *v < lo || *v > hi)
        throw UsageError("--" + name + " must be a whole number from " + std::to_string(lo) +
                         " to " + std::to_string(hi) + ", not " + shown(*text));
    return *v;
}

std::size_t pictureBudget(const Options& opts) {
    // The option counts in MiB and the engine constant in bytes, hence the shift down here and up
    // again on return: 512 becomes 536870912.
    const std::int64_t mib = opts.number(
        "picture-budget", std::int64_t(engine::kDefaultPictureBudget >> 20), 1, 1 << 20);
    return std::size_t(mib) << 20;
}

std::vector<AdPreload> parseAdList(const std::string& list) {
    std::vector<AdPreload> out;
    if (list.empty()) return out;
    for (const std::string& group : split(list, ';')) {
        if (group.empty()) continue;  // "admob:banner;" is fine
        const std::size_t colon = group.find(':');
        if (colon == std::string::npos)
            throw UsageError("--ads: " + shown(group) + " should be SOURCE:KIND[,KIND...]");
        const std::string name = group.substr(0, colon);
        const std::optional<AdSource> source = adSourceByName(name);
        if (!source)
            throw UsageError("--ads: unknown ad source " + shown(name) + " (admob or java)");
        // Unlike an empty group, an empty kind is an error, so "admob:" and "admob:banner," both
        // throw. "admob:banner,full;java:banner" yields three entries in that order, and repeats
        // are kept.
        for (const std::string& k : split(group.substr(colon + 1), ',')) {
            const std::optional<engine::AdKind> kind = adKindByName(k);
            if (!kind)
                throw UsageError("--ads: unknown ad kind " + shown(k) +
                                 " (banner, full or rewarded)");
            out.push_back({*source, *kind});
        }
    }
    return out;
}

std::pair<int, int> parseWindowSize(const std::string& text) {
    const std::size_t x = text.find('x');
    // Builds the error without throwing it, so each check below can throw the same message.
    const auto bad = [&] {
        return UsageError("--window must be WIDTHxHEIGHT, e.g. 576x768, not " + shown(text));
    };
    if (x == std::string::npos) throw bad();
    const std::optional<std::int64_t> w = wholeNumber(text.substr(0, x));
    const std::optional<std::int64_t> h = wholeNumber(text.substr(x + 1));
    // The bounds also make the narrowing to int lossless. In "576x768x2" the height text is
    // "768x2", which wholeNumber has already refused.
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) throw bad();
    return {static_cast<int>(*w), static_cast<int>(*h)};
}

}  // namespace cli
