#pragma once
// Platform services the game asks for by name: the system message box, opening a URL and
// the platform log.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Trace;

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

class System {
  public:
    virtual ~System() = default;
    virtual void messageBox(const std::string& title, const std::string& text) = 0;
    // Opens a web address; only http and https are handed on (see isWebUrl), anything else is
    // refused with a warning on stderr.
    virtual void openUrl(const std::string& url) = 0;
    virtual void log(LogPriority priority, const std::string& tag, const std::string& text) = 0;
};

// An http or https address (scheme in any case) with a host, and without spaces or control
// characters.
bool isWebUrl(const std::string& url);

// Records everything to the trace; shows nothing. Refused addresses are not recorded.
std::unique_ptr<System> makeHeadlessSystem(Trace* trace);
// Desktop: SDL message box, xdg-open for URLs, log lines on stderr ("D/main: text"). A message
// box the system cannot show (no display, no window manager) goes to `noBox` when given, so
// the window can show it, and to stderr. Reports to the trace too when given one.
using MessageFallback = std::function<void(const std::string& title, const std::string& text)>;
std::unique_ptr<System> makeDesktopSystem(Trace* trace, MessageFallback noBox = {});
// Browser build only: a message box drawn in the page (the game runs on under it), a new tab
// for URLs, log lines on the console. Reports to the trace too when given one.
std::unique_ptr<System> makeWebSystem(Trace* trace);

}  // namespace engine
