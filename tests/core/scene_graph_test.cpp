/*
 * Checks the geometry, child order, opacity, pictures and drawing of the node tree. Apart from the
 * plain rectangle test, each starts a headless engine first, then builds nodes by hand and reads
 * them back without letting time pass. The last test draws through a renderer with Marker nodes
 * that log their names and change the tree in mid-draw, so two draws in a row show what each frame
 * took into account.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "harness.h"

using namespace engine;
using testing_support::Headless;

namespace {

// Edges belong to a rectangle: the corner (10, 10) is inside, and two rectangles that share just
// that corner intersect. One with a zero side holds nothing, not even a point on its own edge.
TEST(Geometry, EmptyRectanglesContainAndIntersectNothing) {
    EXPECT_TRUE(Rect(0, 0, 10, 10).contains({10, 10}));
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains({0, 5}));
    EXPECT_FALSE(Rect(0, 0, 10, 0).intersects(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersects(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersects(Rect(10.5f, 0, 5, 5)));
}

TEST(SceneGraph, BoundingBoxFollowsScaleAnchorAndRotation) {
    Headless h;
    RefPtr<Sprite> s = Sprite::create("a200x100.png");
    EXPECT_EQ(s->contentSize(), (Size{200, 100}));
    s->setPosition(300, 400);
    // The sprite is anchored at its middle, so the box starts at 300 - 100 = 200 and 400 - 50 =
    // 350. At half scale it shrinks around the same point, to 250 and 375.
    EXPECT_EQ(s->boundingBox(), Rect(200, 350, 200, 100));
    s->setScale(0.5f);
    EXPECT_EQ(s->boundingBox(), Rect(250, 375, 100, 50));
    s->setScale(0);
    EXPECT_TRUE(s->boundingBox().empty());
    // At scale 0 the box is empty and must not contain even the sprite's own position, or a node
    // shrunk to nothing could still be hit.
    EXPECT_FALSE(s->boundingBox().contains({300, 400}));
    s->setScale(1);
    s->setRotation(90);
    Rect b = s->boundingBox();
    EXPECT_NEAR(b.size.width, 100, 1e-3);
    EXPECT_NEAR(b.size.height, 200, 1e-3);
    s->setVisible(false);
    EXPECT_FALSE(s->boundingBox().empty());  // hidden nodes keep a box
}

// y points up, so a clockwise quarter turn takes (10, 0) to (0, -10).
TEST(SceneGraph, ClockwiseRotationTurnsRightIntoDown) {
    Headless h;
    RefPtr<Node> n = Node::create();
    n->setRotation(90);
    Vec2 p = n->convertToWorldSpace({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(SceneGraph, WorldAndNodeSpaceThroughTheSqueezedLayer) {
    Headless h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = make<Layer>();
    scene->addChild(layer);
    layer->setScaleY(0.8f);
    RefPtr<Node> inner = Node::create();
    inner->setPosition(100, 100);
    inner->setScale(2);
    layer->addChild(inner);
    // The layer squeezes towards y = 512.
    Vec2 w = layer->convertToWorldSpace({384, 1024});
    EXPECT_NEAR(w.y, 512 + 512 * 0.8f, 1e-3);
    // Going to world space and back must undo the layer's squeeze and the node's own offset and
    // scale of 2 together.
    Vec2 local = inner->convertToNodeSpace(inner->convertToWorldSpace({3, 4}));
    EXPECT_NEAR(local.x, 3, 1e-4);
    EXPECT_NEAR(local.y, 4, 1e-4);
    // The node's origin lies at y 100, 412 below the fixed line, so squeezed it ends at 512 -
    // 329.6 = 182.4.
    EXPECT_NEAR(inner->convertToWorldSpace({0, 0}).y, 512 + (100 - 512) * 0.8f, 1e-3);
}

TEST(SceneGraph, ZOrderThenArrivalAndChildByTag) {
    Headless h;
    RefPtr<Node> p = Node::create();
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    // a and c share both z and tag. Arrival decides between them: a is sorted before c, and the
    // lookup by tag gives a.
    p->addChild(a, 5, 1);
    p->addChild(b, 0, 2);
    p->addChild(c, 5, 1);
    const auto& order = p->sortedChildren();
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], c);
    EXPECT_EQ(p->getChildByTag(1), a.get());
    EXPECT_EQ(p->getChildByTag(9), nullptr);
}

TEST(SceneGraph, OpacityReadsBackExactly) {
    Headless h;
    RefPtr<Node> n = Node::create();
    // The values crowd near 255, where a lossy conversion on the way in or out would show as a
    // difference of one.
    for (int v : {0, 150, 250, 251, 252, 253, 254, 255}) {
        n->setOpacity(static_cast<std::uint8_t>(v));
        EXPECT_EQ(n->opacity(), v);
    }
}

TEST(SceneGraph, MissingPictureGivesAnEmptySpriteAndNewPictureResizes) {
    Headless h;
    RefPtr<Sprite> s = Sprite::create("nope.png");
    EXPECT_EQ(s->contentSize(), (Size{0, 0}));
    // The sprite keeps the name it was asked for, though nothing was loaded and its size is zero.
    // A later setPicture with a good file still works.
    EXPECT_EQ(s->picture(), "nope.png");
    s->setPicture("b50x50.png");
    EXPECT_EQ(s->contentSize(), (Size{50, 50}));
    EXPECT_TRUE(h.engine.textures().requested().count("nope.png"));
    EXPECT_TRUE(h.engine.textures().missing().count("nope.png"));
}

}  // namespace

// A node that notes its name when drawn and may change the tree while it is drawn.
class Marker : public Node {
  public:
    // The log is borrowed, so it must outlive each draw of the marker.
    Marker(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    std::function<void(Marker&)> onDraw;
    void draw(Renderer&, const Affine&, float) override {
        log_->push_back(name_);
        // The hook is taken out before it is called, so it runs in one draw alone, and it stays
        // valid in f while it changes the tree around its own node.
        if (auto f = std::exchange(onDraw, nullptr)) f(*this);
    }

  private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST(SceneGraph, ChangesMadeWhileDrawingShowFromTheNextFrame) {
    Headless h;
    std::vector<std::string> log;
    auto marker = [&log](const char* name) { return make<Marker>(name, &log); };
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> parent = Node::create();
    scene->addChild(parent);
    RefPtr<Marker> a = marker("a"), b = marker("b"), c = marker("c"), d = marker("d");
    parent->addChild(a, -1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    WeakPtr<Marker> cw(c.get());
    h.director.runWithScene(scene);
    // While drawn, b removes c and a new child goes in front of a; the parent is re-sorted
    // at once, and a removes itself.
    b->onDraw = [&, cp = c.get()](Marker& self) {
        // c has not been drawn yet in this frame. It must still appear after b, and must live
        // until then.
        self.parent()->removeChild(cp);
        self.parent()->addChild(d, -2);
        // Forces the sort in mid-draw: if the frame walked this same list, its place in it would
        // be lost.
        self.parent()->sortedChildren();
    };
    a->onDraw = [](Marker& self) { self.removeFromParent(); };
    // Leaves the parent as the owner of c, so cw shows whether the frame kept it and then released
    // it.
    c = nullptr;
    RefPtr<Marker> aHeld = a;
    a = nullptr;
    NullRenderer r;
    h.director.draw(r);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(cw);  // gone once the frame no longer draws it
    log.clear();
    h.director.draw(r);
    // The second draw sees the tree as changed: d in front at -2, then b, with a and c gone.
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b"}));
}
