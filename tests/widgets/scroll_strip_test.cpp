// Thumbnail strips: horizontal scroll views of 250 × 250 buttons in a layer squeezed vertically
// to 0.8, as the levels lay them out, and the vertical side panels.

#include <gtest/gtest.h>

#include <functional>

#include "engine/actions.h"
#include "engine/widgets.h"
#include "fixture.h"

using namespace engine;
using widgets_test::DrawOp;
using widgets_test::Headless;
using widgets_test::RecordingRenderer;

namespace {

// One button call-back, with the sender given as its index in `items`. The defaulted comparison
// lets whole event lists be checked at once.
struct Event {
    int item;
    TouchEventType type;
    bool operator==(const Event&) const = default;
};

// Shared set-up for the strip tests: button call-backs are logged in `events`, and touches that
// get past the strip to the layer are counted in `layerTouches`.
class Strip : public ::testing::Test {
  public:
    explicit Strip(std::unique_ptr<Renderer> r = nullptr) : h(std::move(r)) {}

    void SetUp() override {
        // The squeeze is about the middle of the 1024-high layer, so a layer height y appears at
        // 512 + (y − 512) × 0.8. The strip's middle line, y = 225, is therefore at 282.4 on the
        // screen.
        layer->setScaleY(0.8f);
        RefPtr<TouchListener> under = TouchListener::create();
        // The comma expression counts the touch and then returns true to claim it.
        under->onBegan = [this](const Touch&) { return ++layerTouches, true; };
        layer->addTouchListener(under);
        scene->addChild(layer);
        h.director.runWithScene(scene);
    }

    // A strip of `cells` thumbnails at (0, 100) in the layer, 768 × 250.
    void build(int cells, bool bounce = true) {
        strip->setDirection(ScrollView::Direction::Horizontal);
        strip->setContentSize({768, 250});
        // The scroll range follows from this: five cells are 1250 wide in a 768 view, so x runs
        // from 0 down to 768 − 1250 = −482. Ten cells give −1732.
        strip->setInnerContainerSize({250.0f * cells, 250});
        strip->setBounceEnabled(bounce);
        strip->setPosition(0, 100);
        for (int i = 0; i < cells; ++i) addItem({125 + 250.0f * i, 125});
        layer->addChild(strip);
    }
    void addItem(Vec2 at) {
        RefPtr<Button> b = Button::create("thumb.png");
        b->setPosition(at);
        // Like a level's `event`: find the sender among its own buttons.
        b->setTouchHandler([this](Button* sender, TouchEventType type) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].get() == sender) events.push_back({int(i), type});
        });
        strip->innerContainer()->addChild(b);
        items.push_back(b);
    }
    // Where item i's middle is on the screen now.
    Vec2 at(int i) const { return items[i]->convertToWorldSpace({125, 125}); }
    // 0 at the left end, and more negative as later cells come into view.
    float x() const { return strip->innerContainer()->position().x; }
    float y() const { return strip->innerContainer()->position().y; }
    bool anyEnded() const {
        for (const Event& e : events)
            if (e.type == TouchEventType::Ended) return true;
        return false;
    }

    Headless h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = make<Layer>();
    RefPtr<ScrollView> strip = ScrollView::create();
    std::vector<RefPtr<Button>> items;
    std::vector<Event> events;
    int layerTouches = 0;
};

TEST_F(Strip, TapOnAThumbnailReachesItsHandlerAsEndedAndNotTheLayer) {
    build(5);
    h.tap(at(1));
    EXPECT_EQ(events, (std::vector<Event>{{1, TouchEventType::Began}, {1, TouchEventType::Ended}}));
    EXPECT_EQ(layerTouches, 0);
    EXPECT_EQ(x(), 0);

    // A finger that wobbles less than the threshold still taps.
    events.clear();
    // Brings the last cell into view, so that it can be tapped at x = −482.
    strip->jumpToRight();
    h.drag(at(4), at(4) + Vec2{6, 3}, 3);
    EXPECT_EQ(x(), -482);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (Event{4, TouchEventType::Ended}));
}

TEST_F(Strip, DragAcrossTheStripScrollsItAndChoosesNothing) {
    build(5);
    h.drag(at(2), at(2) - Vec2{300, 0});
    EXPECT_LT(x(), -250);
    EXPECT_FALSE(anyEnded());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), (Event{2, TouchEventType::Began}));
    // Once the strip takes over the drag, the pressed button gets Canceled in place of Ended.
    EXPECT_EQ(events.back(), (Event{2, TouchEventType::Canceled}));
    EXPECT_EQ(layerTouches, 0);

    // A drag that comes back and ends on the thumbnail it started on does not choose it.
    h.seconds(3);
    events.clear();
    const Vec2 start = at(3);
    h.director.touchDown(0, start);
    // The finger goes 80 units away and returns to where it began. The cancelled press must stay
    // cancelled although the finger lifts on the same button.
    for (float dx : {40.f, 80.f, 40.f, 0.f}) {
        h.frames(1);
        h.director.touchMove(0, start + Vec2{dx, 0});
    }
    h.director.touchUp(0, start);
    EXPECT_FALSE(anyEnded());
    EXPECT_EQ(events.back(), (Event{3, TouchEventType::Canceled}));
}

TEST_F(Strip, ThumbnailsThatCannotBeTouchedTakeNothing) {
    // `set` changes a freshly built strip before the tap, and `layerSees` says whether the touch
    // should get through to the layer below.
    struct Case {
        const char* what;
        std::function<void(Strip&)> set;
        Vec2 point;  // in the layer
        bool layerSees;
    };
    // The point (375, 225) is the middle of item 1: 125 + 250 across, and 100 + 125 up. In the
    // first three cases only the thumbnail is out of action and the strip still keeps the touch
    // from the layer. In the last two the strip itself is not there to be hit, so the layer gets
    // it.
    const Case cases[] = {
        {"touch off", [](Strip& s) { s.items[1]->setTouchEnabled(false); }, {375, 225}, false},
        {"scale 0", [](Strip& s) { s.items[1]->setScale(0); }, {375, 225}, false},
        {"hidden", [](Strip& s) { s.items[1]->setVisible(false); }, {375, 225}, false},
        {"hidden strip", [](Strip& s) { s.strip->setVisible(false); }, {375, 225}, true},
        // Item 3 spans 500..750 but the view ends at 600.
        {"outside the view",
         [](Strip& s) {
             s.strip->setContentSize({600, 250});
         },
         {700, 225},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip = ScrollView::create();
        // Has to be emptied before building, or items[1] would still be a button of the previous
        // case's strip.
        items.clear();
        events.clear();
        layerTouches = 0;
        build(5);
        c.set(*this);
        // The case points are in layer units, while taps are given in screen units, hence the
        // conversion through the 0.8 squeeze.
        h.tap(layer->convertToWorldSpace(c.point));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(layerTouches, c.layerSees ? 1 : 0);
        strip->removeFromParent();
    }
}

TEST_F(Strip, ScrollToTheLeftEndIsLinearAndTakesExactlyItsDuration) {
    build(5);
    // From a call-back in the middle of a frame, as a strip slides in, and between frames.
    for (bool fromAction : {true, false}) {
        SCOPED_TRACE(fromAction ? "from an action" : "between frames");
        auto start = [this] {
            strip->jumpToRight();
            strip->scrollToLeft(1.0f);
        };
        if (fromAction) {
            // The call-back runs inside the frame that completes the delay. The position is still
            // −482 afterwards, so that same frame must not also count towards the scroll's
            // duration.
            strip->runAction(act::sequence({act::delay(0.5), act::call(start)}));
            h.seconds(0.5);
        } else {
            start();
        }
        EXPECT_EQ(x(), -482);
        // One second is 60 frames here, so 30 frames cover half of the 482 units and leave x at
        // −241.
        h.frames(30);
        EXPECT_NEAR(x(), -241, 0.01);
        h.frames(29);
        // After 59 of 60 frames a linear scroll still has 482 / 60, about 8 units, to go, so it
        // must not have arrived early.
        EXPECT_LT(x(), -1);
        h.frames(1);
        EXPECT_EQ(x(), 0);
        h.frames(1);
        EXPECT_FALSE(strip->isMoving());
        EXPECT_EQ(x(), 0);
    }
}

TEST_F(Strip, ADragPastAnEndSettlesExactlyAtTheEnd) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        strip->removeFromParent();
        strip = ScrollView::create();
        items.clear();
        build(5, bounce);

        // Pull well past the fifth cell.
        float furthest = 0;
        const Vec2 start = at(2);
        h.director.touchDown(0, start);
        // The finger travels 900 units in all, far more than the 482 the strip can scroll.
        for (int i = 1; i <= 10; ++i) {
            h.frames(1);
            h.director.touchMove(0, start - Vec2{90.f * i, 0});
            // Sampled after each move, because the overshoot is gone once the strip has settled.
            furthest = std::min(furthest, x());
        }
        h.director.touchUp(0, start - Vec2{900, 0});
        if (bounce)
            EXPECT_LT(furthest, -482);
        else
            EXPECT_EQ(furthest, -482);
        // Time for the bounce to bring the strip back; without bounce it never left the end.
        h.seconds(2);
        EXPECT_FALSE(strip->isMoving());
        EXPECT_EQ(x(), -482);
        // The first cell is as far right as the view lets it go.
        EXPECT_NEAR(at(4).x, 643, 0.01);

        // Along the strip's middle line on the screen; 700 units to the right is more than enough
        // to reach the other end.
        h.drag({100, 282.4f}, {800, 282.4f});
        h.seconds(2);
        EXPECT_EQ(x(), 0);
        strip->removeFromParent();
    }
}

TEST_F(Strip, AFlickGlidesOnAndAHeldFingerDoesNot) {
    build(10);
    h.drag({700, 282}, {300, 282}, 4);  // 6000 units a second
    const float released = x();
    h.frames(10);
    EXPECT_LT(x(), released - 200);
    h.seconds(3);
    EXPECT_FALSE(strip->isMoving());
    // The glide may not carry the strip beyond its end, 768 − 2500 = −1732.
    EXPECT_GE(x(), -1732);
    EXPECT_LT(x(), released - 400);

    // Finger still for a moment before it lifts: no glide.
    const float before = x();
    h.director.touchDown(0, {300, 282});
    h.frames(1);
    h.director.touchMove(0, {400, 282});
    // The quarter second without movement lets the speed of the 100-unit jump lapse, so lifting
    // the finger starts no glide.
    h.seconds(0.25);
    h.director.touchUp(0, {400, 282});
    const float lifted = x();
    // The content follows the finger one to one. The strip is far enough from its left end for the
    // 100 units not to be cut short.
    EXPECT_NEAR(lifted, before + 100, 0.01);
    h.seconds(1);
    EXPECT_EQ(x(), lifted);
}

TEST_F(Strip, VerticalPanelStartsAtItsTopAndScrollsUp) {
    strip->setDirection(ScrollView::Direction::Vertical);
    strip->setContentSize({190, 600});
    strip->setInnerContainerSize({190, 2000});
    strip->setBounceEnabled(true);
    strip->setPosition(582, 100);
    for (int i = 0; i < 10; ++i) addItem({95, 1900 - 200.0f * i});
    layer->addChild(strip);
    // The container's top edge is lined up with the view's: 600 − 2000 = −1400. Item 0 then sits
    // at 1900 − 1400 = 500 inside the view, while item 3, at 1300 − 1400 = −100, lies below it.
    EXPECT_EQ(y(), -1400);
    EXPECT_TRUE(strip->viewRect().contains(at(0)));
    EXPECT_FALSE(strip->viewRect().contains(at(3)));

    h.tap(at(0));
    EXPECT_EQ(events.back(), (Event{0, TouchEventType::Ended}));
    h.drag(at(1), at(1) + Vec2{0, 240});  // 300 units of the panel in the squeezed layer
    // A screen distance of 240 is 240 / 0.8 = 300 in the layer, and −1400 + 300 = −1100.
    EXPECT_NEAR(y(), -1100, 0.01);
    EXPECT_EQ(events.back(), (Event{1, TouchEventType::Canceled}));
}

// The same strip with a renderer that records. The cast below relies on this constructor having
// passed in that very type.
class DrawnStrip : public Strip {
  protected:
    DrawnStrip() : Strip(std::make_unique<RecordingRenderer>()) {}
    RecordingRenderer& renderer() { return static_cast<RecordingRenderer&>(h.engine.renderer()); }
};

TEST_F(DrawnStrip, ThumbnailsAreDrawnInsideTheViewsClip) {
    build(5);
    strip->setScrollBarEnabled(true);
    h.director.draw(h.engine.renderer());
    const auto& ops = renderer().ops;
    auto push = std::find_if(ops.begin(), ops.end(),
                             [](const DrawOp& o) { return o.kind == DrawOp::PushClip; });
    ASSERT_NE(push, ops.end());
    EXPECT_NEAR(push->rect.minX(), 0, 1e-3);
    // The clip is in screen units, so both the strip's lower edge and its height carry the
    // squeeze: 250 × 0.8 = 200.
    EXPECT_NEAR(push->rect.minY(), 512 + (100 - 512) * 0.8f, 1e-3);
    EXPECT_NEAR(push->rect.size.width, 768, 1e-3);
    EXPECT_NEAR(push->rect.size.height, 200, 1e-3);
    auto pop =
        std::find_if(push, ops.end(), [](const DrawOp& o) { return o.kind == DrawOp::PopClip; });
    ASSERT_NE(pop, ops.end());
    int pictures = 0, bars = 0;
    // Quads with a texture are thumbnails, and one without is the scroll bar. All five thumbnails
    // are expected, even cell 4, which starts at 1000 and lies wholly outside the 768 view:
    // cutting it off is left to the clip.
    for (auto it = push; it != pop; ++it)
        if (it->kind == DrawOp::Quad) ++(it->texture ? pictures : bars);
    EXPECT_EQ(pictures, 5);
    EXPECT_EQ(bars, 1);
}

}  // namespace
