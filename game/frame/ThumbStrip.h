#pragma once
// A horizontal strip of thumbnails, one 250 × 250 cell each, that waits below the screen until
// its tool opens it; or a vertical column of them beside a character, one 190 × 200 cell each.
// Each thumbnail is a button whose events go to the scene's handler, which asks the strips which
// thumbnail it was.

#include <string>
#include <vector>

#include "engine/hints.h"
#include "engine/widgets.h"

class ThumbStrip {
  public:
    static constexpr float kCell = 250;
    static constexpr float kWidth = 768;
    static constexpr float kLift = 300;  // how far the strip rises when it opens
    static constexpr float kColumnWidth = 190;
    static constexpr float kColumnHeight = 600;
    static constexpr float kRow = 200;

    // A 768 × 250 view at `at` (its bottom-left corner) on `parent`, bounce on, no scroll bar,
    // with one thumbnail per picture in that order.
    void build(engine::Node* parent, engine::Vec2 at, const std::vector<std::string>& pictures,
               const engine::Button::Handler& handler);
    // A 190 × 600 vertical view at `at` (its bottom-left corner), bounce on, no scroll bar, the
    // first thumbnail at the top of the list and the others one 200-tall row below each other.
    void buildColumn(engine::Node* parent, engine::Vec2 at,
                     const std::vector<std::string>& pictures,
                     const engine::Button::Handler& handler);

    engine::ScrollView* view() const { return view_; }
    const std::vector<engine::Button*>& thumbs() const { return thumbs_; }
    // 1-based number of the thumbnail, 0 when the button is not one of this strip's.
    int indexOf(const engine::Button* b) const;

    // After 0.5 s it shows its far end and scrolls back to the start over 1 s while it rises
    // by 300 in 0.7 s; its thumbnails answer only once it has arrived.
    void slideIn();
    // Back below the screen in 0.5 s.
    void slideOut(float sy);
    void setThumbsEnabled(bool on);
    // The thumbnails, live when they take touches and the scene's handler would act (`acts`).
    void hints(engine::HintList& out, bool acts) const;

  private:
    void makeView(engine::Node* parent, engine::Vec2 at, engine::ScrollView::Direction direction,
                  engine::Size view, engine::Size inner);
    void addThumb(const std::string& picture, engine::Vec2 at,
                  const engine::Button::Handler& handler);

    engine::ScrollView* view_ = nullptr;
    std::vector<engine::Button*> thumbs_;
};

// Of a set of item columns, shows only the one at `shown`, starting at its bottom and scrolling
// to its top in 1 s; the others are hidden, waiting at their bottom.
template <class Columns>
void showOnlyColumn(Columns& columns, std::size_t shown) {
    for (ThumbStrip& column : columns) {
        column.view()->setVisible(false);
        column.view()->jumpToBottom();
    }
    engine::ScrollView* view = columns[shown].view();
    view->setVisible(true);
    view->scrollToTop(1.0f);
}
