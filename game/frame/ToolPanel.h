#pragma once
// The paged tool panel at the bottom of a level: the panel picture, a next-page and a
// previous-page arrow (the one that cannot be used drawn faded at opacity 150), a close button
// that takes the arrows' place while an item strip is open, and the tools, one page of them up
// at a time while the others wait below the screen.
//
// Its tools may open item strips, tool n strip n; the panel then also answers the taps on its
// arrows, its close button and those tools, with their sounds and the scene's activity lock.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/hints.h"
#include "engine/sprite.h"
#include "frame/FrameConstants.h"
#include "frame/ThumbStrip.h"

struct PanelTool {
    std::string picture;
    engine::Vec2 at;  // where it stands when its page is up, times (sx, sy)
    int page;         // 0 first
};

struct ToolPanelLayout {
    std::string panelPicture = "HandM_Panel.png";
    engine::Vec2 panelAt{384, 100};  // times (sx, sy), then down by the tall-screen offset
    engine::Vec2 nextArrowAt{700, 325};
    engine::Vec2 prevArrowAt{70, 325};
    engine::Vec2 closeAt{700, 325};
    int z = 0;  // of the arrows and the close button
    int panelZ = 0;
    int toolZ = 0;
    // Panel, arrows, close button and tools all at one z-order, over the scene's own pictures.
    void allAt(int order) { z = panelZ = toolZ = order; }
    bool closeButton = true;  // panels whose tools open no strips go without
    std::vector<PanelTool> tools;
};

class ToolPanel {
  public:
    static constexpr int kEnabled = opacity::kIdle;
    static constexpr int kFaded = opacity::kDisabled;
    static constexpr float kRise = 500;  // how far below the screen a waiting page lies

    // Adds, in this order: panel, next arrow, previous arrow, close button (unless the layout
    // has none), tools. Arrows and the close button start at scale 0, the tools below the screen.
    void build(engine::Node* scene, const ToolPanelLayout& layout, float sx, float sy, int offset);
    // At entry: the arrows spin in and page 0 rises, both after 0.7 s and over 0.8 s.
    void arrive();

    int page() const { return page_; }
    int pageCount() const { return pages_; }
    int toolCount() const { return static_cast<int>(tools_.size()); }
    engine::Sprite* tool(int n) const {
        return tools_[static_cast<std::size_t>(n - 1)];
    }  // 1-based
    int pageOf(int n) const { return pageOf_[static_cast<std::size_t>(n - 1)]; }
    engine::Sprite* panel() const { return panel_; }
    engine::Sprite* nextArrow() const { return next_; }
    engine::Sprite* prevArrow() const { return prev_; }
    engine::Sprite* closeButton() const { return close_; }

    // Inside and at 255: the arrow or button can be used now.
    bool nextHit(engine::Vec2 p) const { return usable(next_, p); }
    bool prevHit(engine::Vec2 p) const { return usable(prev_, p); }
    bool closeHit(engine::Vec2 p) const { return usable(close_, p); }

    // The arrows and the close button, as tapArrowsOrClose tests them, while the scene is `free`.
    void hints(engine::HintList& out, bool free) const;

    // One page on (+1) or back (-1): the arrow is pressed, the other arrow comes alive, the new
    // page rises after 0.3 s while the old one sinks, and an arrow at its end fades.
    void turn(int step);
    // A strip opens: the page's tools sink, the arrows spin away, the close button spins in.
    void openStrip();
    // The strip closes: the close button is pressed and spins away, the arrows and the page's
    // tools come back after 0.5 s.
    void closeStrip();
    // A tool's tap: down to 0.9 and back to (sx, sy).
    void pressTool(int n) const;

    // ---- tools that open item strips ----
    // The scene's activity lock, held for the given seconds.
    using Lock = std::function<void(float seconds)>;
    // Strip n waits under the panel with counts[n - 1] thumbnails, thumbnail j showing
    // picture(n, j), whose events go to `handler`. The strips are the scene's; `lock` holds its
    // activity lock for the panel's taps.
    void buildStrips(engine::Node* scene, std::span<ThumbStrip> strips, std::span<const int> counts,
                     const std::function<std::string(int, int)>& picture,
                     const engine::Button::Handler& handler, Lock lock);
    // In the frame's chain, after its buttons: the next arrow, the previous arrow, then the close
    // button; each plays the button tap and holds the lock for 1 s. False when none was hit.
    bool tapArrowsOrClose(engine::Vec2 p);
    // Tool n is pressed with the tool tap and the lock held for 1.5 s; its strip comes up in
    // place of the page.
    void openStripOf(int n);
    // The strip opened last, 1 first.
    int openedStrip() const { return opened_; }
    // The strip and the thumbnail a button is, both 1-based; {0, 0} when it is none of theirs.
    std::pair<int, int> thumbOf(const engine::Button* b) const;

  private:
    static bool usable(const engine::Sprite* s, engine::Vec2 p) {
        return s && s->boundingBox().contains(p) && s->opacity() == kEnabled;
    }
    void spinIn(engine::Sprite* s, double delay, double seconds);
    void spinOut(engine::Sprite* s, double seconds);
    void spin(engine::Sprite* s, double delay, double seconds, float toX, float toY);
    void rise(int page, double delay, double seconds);
    void sink(int page, double seconds);
    void tapTurn(int step);
    void tapClose();

    float sx_ = 1, sy_ = 1;
    float offset_ = 0;
    int page_ = 0;
    int pages_ = 1;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* prev_ = nullptr;
    engine::Sprite* close_ = nullptr;
    std::vector<engine::Sprite*> tools_;
    std::vector<int> pageOf_;
    engine::RefPtr<engine::Action> scales_[3];  // last scale of: next arrow, previous arrow, close
    std::span<ThumbStrip> strips_;
    Lock lock_;
    int opened_ = 1;
};
