#include "manifest/labels.h"

#include "lines.h"

#include <algorithm>
#include <cctype>

namespace manifest {

const std::vector<std::string_view> kShapes = {"face",  "figure", "couple", "hand",
                                               "arm",   "phone",  "bubble", "message",
                                               "arrow", "ring",   "worn"};

namespace {

constexpr std::string_view kNumber = "{n}";

// Matches `name` against `pattern`, collecting the numbers that its {n} stand for.
bool match(std::string_view pattern, std::string_view name, std::vector<std::string_view>* nums) {
    while (!pattern.empty()) {
        if (pattern.substr(0, kNumber.size()) == kNumber) {
            size_t digits = 0;
            while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
                ++digits;
            if (digits == 0) return false;
            nums->push_back(name.substr(0, digits));
            pattern.remove_prefix(kNumber.size());
            name.remove_prefix(digits);
            continue;
        }
        if (name.empty() || name.front() != pattern.front()) return false;
        pattern.remove_prefix(1);
        name.remove_prefix(1);
    }
    return name.empty();
}

// The label with {1}, {2}, ... put in for the numbers.
std::string fill(std::string_view text, const std::vector<std::string_view>& nums) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' &&
            text[i + 1] <= '9') {
            const size_t k = static_cast<size_t>(text[i + 1] - '1');
            if (k < nums.size()) {
                out.append(nums[k]);
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// NAME [SHAPE] [top|bottom] "LABEL"; the name may be quoted too.
bool parseLine(std::string_view line, LabelRule* rule, std::string* problem) {
    std::vector<std::string> words;
    bool lastQuoted = false;
    if (!lines::splitWords(line, &words, problem, &lastQuoted)) return false;
    if (words.size() < 2 || words.size() > 4 || !lastQuoted || words.back().empty()) {
        *problem = "a label needs: NAME [SHAPE] [top|bottom] \"LABEL\"";
        return false;
    }
    rule->pattern = words[0];
    rule->label.text = words.back();
    for (size_t w = 1; w + 1 < words.size(); ++w) {
        const std::string& word = words[w];
        if ((word == "top" || word == "bottom") && rule->label.place.empty()) {
            rule->label.place = word;
        } else if (std::find(kShapes.begin(), kShapes.end(), word) != kShapes.end() &&
                   rule->label.shape.empty()) {
            rule->label.shape = word;
        } else {
            *problem = "unknown shape or place '" + word + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Label> Labels::find(std::string_view name) const {
    for (const LabelRule& r : rules) {
        std::vector<std::string_view> nums;
        if (match(r.pattern, name, &nums)) {
            Label l = r.label;
            l.text = fill(l.text, nums);
            return l;
        }
    }
    return std::nullopt;
}

std::optional<Labels> parseLabels(std::string_view text, std::string* error) {
    Labels result;
    for (const auto& [lineNo, line] : lines::entryLines(text)) {
        LabelRule rule;
        rule.line = lineNo;
        std::string problem;
        if (!parseLine(line, &rule, &problem)) {
            if (error) *error = "labels line " + std::to_string(lineNo) + ": " + problem;
            return std::nullopt;
        }
        result.rules.push_back(std::move(rule));
    }
    return result;
}

std::optional<Labels> loadLabels(const std::string& path, std::string* error) {
    return lines::load<Labels>(path, "labels file", error, parseLabels);
}

PixelBox labelBand(const Picture& p, const Label& label) {
    const std::string_view shape = label.shape;
    constexpr int kSmallest = 48;  // below this a label cannot be read on the screen
    constexpr int kInset = 4;      // inside the 3 px outline
    const std::string_view style = p.style;
    // Textures, and what lies over other pictures to change their look (dirt, dimming, the
    // make-up on a face): the picture below says what it is.
    const bool textless = style == "brush" || style == "particle" || style == "transparent" ||
                          style == "speckle" || style == "shade" || shape == "arrow" ||
                          shape == "worn";
    if (textless || std::min(p.width, p.height) < kSmallest) return {};
    // Full-screen pictures: below the strip the tall screen's stretch cuts off.
    if (p.width >= 760 && p.height >= 1000) return {p.width / 4, 44, p.width / 2, 28};
    const int band = std::clamp(p.height * 30 / 100, 14, 24);
    // A frame lies round another picture, whose label is at its bottom: its own goes on top.
    const bool top = label.place.empty() ? style == "frame" : label.place == "top";
    if (top) return {kInset, kInset, p.width - 2 * kInset, band};
    return {kInset, p.height - kInset - band, p.width - 2 * kInset, band};
}

}  // namespace manifest
