#pragma once
// The paged tool panel at the bottom of a level: the panel picture, a next-page and a
// previous-page arrow (the one that cannot be used drawn faded at opacity 150), a close button
// that takes the arrows' place while an item strip is open, and the tools, one page of them up
// at a time while the others wait below the screen.
//
// The scene keeps the sounds and the activity lock; the panel only moves its sprites.

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/sprite.h"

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
    std::vector<PanelTool> tools;
};

class ToolPanel {
  public:
    static constexpr int kEnabled = 255;
    static constexpr int kFaded = 150;
    static constexpr float kRise = 500;  // how far below the screen a waiting page lies

    // Adds, in this order: panel, next arrow, previous arrow, close button, tools. Arrows and the
    // close button start at scale 0, the tools below the screen.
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

  private:
    static bool usable(const engine::Sprite* s, engine::Vec2 p) {
        return s->boundingBox().contains(p) && s->opacity() == kEnabled;
    }
    void spinIn(engine::Sprite* s, double delay, double seconds);
    void spinOut(engine::Sprite* s, double seconds);
    void spin(engine::Sprite* s, double delay, double seconds, float toX, float toY);
    void rise(int page, double delay, double seconds);
    void sink(int page, double seconds);

    float sx_ = 1, sy_ = 1;
    int page_ = 0;
    int pages_ = 1;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* prev_ = nullptr;
    engine::Sprite* close_ = nullptr;
    std::vector<engine::Sprite*> tools_;
    std::vector<int> pageOf_;
    engine::RefPtr<engine::Action> scales_[3];  // last scale of: next arrow, previous arrow, close
};
