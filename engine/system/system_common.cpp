/*
 * Records what the game asks of the system as trace events, and decides which addresses may be
 * opened. The back ends call acceptUrl before they record or open an address, so a refused one
 * leaves a line on stderr and no event. Without a trace the events are dropped.
 */
#include "system_common.h"

#include <cstdio>

#include "engine/trace.h"

namespace engine {

void SystemEvents::message(const std::string& title, const std::string& text) {
    if (trace_) trace_->record("message", {{"title", title}, {"text", text}});
}

void SystemEvents::url(const std::string& url) {
    if (trace_) trace_->record("url", {{"url", url}});
}

void SystemEvents::log(LogPriority priority, const std::string& tag, const std::string& text) {
    if (trace_)
        trace_->record("log",
                       {{"priority", static_cast<int>(priority)}, {"tag", tag}, {"text", text}});
}

namespace {

// Only s is folded to lower case, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

char priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    return '?';
}

bool isWebUrl(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;  // no host
    // A space or control character anywhere refuses the address; bytes above 0x7f pass.
    for (const char ch : url) {
        const auto u = static_cast<unsigned char>(ch);
        if (u <= ' ' || u == 0x7f) return false;
    }
    return true;
}

bool acceptUrl(const std::string& url) {
    if (isWebUrl(url)) return true;
    std::string shown;
    for (const char ch : url) {
        const auto u = static_cast<unsigned char>(ch);
        // Control characters are shown as '?', so that a newline in the address cannot split the
        // message.
        shown += u < ' ' || u == 0x7f ? '?' : ch;
    }
    std::fprintf(stderr, "system: not opening \"%s\": only http and https addresses are opened\n",
                 shown.c_str());
    return false;
}

}  // namespace engine
