// The browser's services. A message box is drawn in the page over the game and closed by its
// button: the game goes on meanwhile (a browser's own alert would stop it). A web address
// opens in a new tab, cut off from the game's page.

#include <emscripten.h>

#include <cstdio>

#include "system_common.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, velorine_page_message, (const char* title, const char* text), {
    var box = document.createElement('div');
    box.className = 'velorine-message';
    box.setAttribute('role', 'alertdialog');
    var card = document.createElement('div');
    var h = document.createElement('h2');
    h.textContent = UTF8ToString(title);
    var p = document.createElement('p');
    p.textContent = UTF8ToString(text);
    var ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.addEventListener(
        'click', function(e) {
            e.stopPropagation();
            box.remove();
        });
    card.append(h, p, ok);
    box.append(card);
    document.body.append(box);
    // What the page's tests read.
    if (window.velorine && window.velorine.messages)
        window.velorine.messages.push({title: h.textContent, text: p.textContent});
});

// From the frame after the tap, within the browser's window for a gesture's pop-ups.
EM_JS(void, velorine_page_open, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

class WebSystem final : public System {
  public:
    explicit WebSystem(Trace* trace) : events_(trace) {}

    void messageBox(const std::string& title, const std::string& text) override {
        events_.message(title, text);
        velorine_page_message(title.c_str(), text.c_str());
    }

    void openUrl(const std::string& url) override {
        if (!acceptUrl(url)) return;
        events_.url(url);
        velorine_page_open(url.c_str());
    }

    // Lines on the console, as the desktop writes them on stderr.
    void log(LogPriority priority, const std::string& tag, const std::string& text) override {
        events_.log(priority, tag, text);
        std::printf("%c/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
    }

  private:
    SystemEvents events_;
};

}  // namespace

std::unique_ptr<System> makeWebSystem(Trace* trace) {
    return std::make_unique<WebSystem>(trace);
}

}  // namespace engine
