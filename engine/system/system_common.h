#pragma once
// What both back ends share: the events they report and the refusal of non-web addresses.

#include <string>

#include "engine/system.h"

namespace engine {

class SystemEvents {
  public:
    explicit SystemEvents(Trace* trace) : trace_(trace) {}
    void message(const std::string& title, const std::string& text);
    void url(const std::string& url);
    void log(LogPriority priority, const std::string& tag, const std::string& text);

  private:
    Trace* trace_;
};

// The log line's priority letter: "D" in "D/main: text".
char priorityLetter(LogPriority p);

// True when the address may be opened; otherwise says why not on stderr.
bool acceptUrl(const std::string& url);

}  // namespace engine
