/*
 * Decides which events reach the log, from a set of kept kinds and a separate switch for repeated
 * Java queries that answered false. parse builds both by applying a comma-separated list from left
 * to right, so a later item overrides an earlier one. For an event with fields, keeps looks for
 * such a poll first and lets the switch alone decide; other events go by their kind.
 */
#include "event_filter.h"

#include <algorithm>
#include <variant>

namespace cli {

namespace {

constexpr std::string_view kPolls = "polls";
constexpr std::string_view kAll = "all";
// The Java queries the game repeats; an answer of false says nothing new.
constexpr std::string_view kPolledMethods[] = {"ISREWARDGRANT", "BannerLoadStatus"};

const engine::TraceValue* field(const std::vector<engine::TraceField>& fields,
                                std::string_view name) {
    for (const engine::TraceField& f : fields)
        if (f.name == name) return &f.value;
    return nullptr;
}

// A missing field or a value of another type makes this false, so the event is treated as an
// ordinary jni one. The same goes for a polled method that answers true.
bool isPoll(std::string_view ev, const std::vector<engine::TraceField>& fields) {
    if (ev != "jni") return false;
    const engine::TraceValue* method = field(fields, "method");
    const engine::TraceValue* result = field(fields, "result");
    const auto* name = method ? std::get_if<std::string>(method) : nullptr;
    const auto* answer = result ? std::get_if<bool>(result) : nullptr;
    return name && answer && !*answer &&
           std::find(std::begin(kPolledMethods), std::end(kPolledMethods), *name) !=
               std::end(kPolledMethods);
}

}  // namespace

const std::vector<std::string>& EventFilter::kinds() {
    // The error text in parse spells these names out by hand, so a new kind has to be added there
    // too.
    static const std::vector<std::string> all{"scene",   "sfx", "music",    "ad",  "jni",  "store",
                                              "message", "url", "particle", "log", "dump", "state"};
    return all;
}

EventFilter::EventFilter() : kept_(kinds().begin(), kinds().end()) {}

std::optional<EventFilter> EventFilter::parse(const std::string& list, std::string* error) {
    EventFilter f;
    if (list.find_first_not_of(',') == std::string::npos) {
        if (error) *error = "--events needs at least one kind, e.g. scene,sfx or all,-polls";
        return std::nullopt;
    }
    bool first = true;
    std::size_t start = 0;
    // The last item ends at size(), which moves start to size() + 1 and stops the loop. A trailing
    // comma, as in "sfx,", gives one more pass with an empty item, which is skipped.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string_view item(list.data() + start, comma - start);
        start = comma + 1;
        if (item.empty()) continue;
        const bool drop = item.front() == '-';
        if (drop) item.remove_prefix(1);
        if (first && !drop) {  // a list of what to keep starts from nothing
            f.kept_.clear();
            f.polls_ = false;
        }
        first = false;
        if (item == kAll) {
            if (drop) {
                f.kept_.clear();
                f.polls_ = false;
            } else {
                f.kept_.insert(kinds().begin(), kinds().end());
                f.polls_ = true;
            }
        } else if (item == kPolls) {
            // The list "polls" keeps the polls and nothing else: kept_ was cleared, but keeps asks
            // polls_ before it looks there.
            f.polls_ = !drop;
        } else if (std::find(kinds().begin(), kinds().end(), item) != kinds().end()) {
            if (!drop)
                f.kept_.emplace(item);
            else if (auto it = f.kept_.find(item); it != f.kept_.end())
                f.kept_.erase(it);
            // Polls are jni events, so naming jni sets their switch too. Order matters:
            // "jni,-polls" ends with polls off, "-polls,jni" with them on.
            if (item == "jni") f.polls_ = !drop;
        } else {
            if (error)
                *error = "--events: unknown event kind \"" + std::string(item) +
                         "\" (scene, sfx, music, ad, jni, store, message, url, particle, log, "
                         "dump, state, polls or all)";
            return std::nullopt;
        }
    }
    return f;
}

bool EventFilter::keeps(std::string_view ev) const {
    return kept_.find(ev) != kept_.end();
}

bool EventFilter::keeps(std::string_view ev, const std::vector<engine::TraceField>& fields) const {
    if (isPoll(ev, fields)) return polls_;
    return keeps(ev);
}

}  // namespace cli
