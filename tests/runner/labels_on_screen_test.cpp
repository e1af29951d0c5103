// Where the pack's labels land on the screen, from the scene graph: through positions, scales
// and flips, cut by scroll views, and which meetings a player would see.

#include <gtest/gtest.h>

#include "../support/headless.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "labels_on_screen.h"

using namespace engine;

namespace {

// Pictures of 200 × 100: their labels run along the bottom, 24 high, 4 in from the edges.
struct Screen : test_support::HeadlessEngine {
    Screen()
        : HeadlessEngine(test_support::writePictures("velorine-labels",
                                                     {{"A.png", 200, 100, {200, 0, 0, 255}},
                                                      {"B.png", 200, 100, {0, 200, 0, 255}},
                                                      {"Solid.png", 300, 300, {0, 0, 200, 255}},
                                                      {"Frame.png", 300, 300, {0, 0, 200, 255}}})) {
        std::string error;
        pack = *manifest::parseManifest(
            "A.png 200 100 #C80000 flat\nB.png 200 100 #00C800 flat\n"
            "Solid.png 300 300 #0000C8 flat\nFrame.png 300 300 #0000C8 frame\n",
            &error);
        labels = *manifest::parseLabels(
            "A.png \"a\"\nB.png \"b\"\nSolid.png \"solid\"\nFrame.png bottom \"frame\"\n", &error);
        director.runWithScene(scene);
    }
    Sprite* add(const char* picture, Vec2 at, Node* parent = nullptr) {
        RefPtr<Sprite> s = Sprite::create(picture);
        s->setPosition(at);
        (parent ? parent : scene.get())->addChild(s);
        return s.get();
    }
    std::vector<cli::LabelOnScreen> on() {
        return cli::labelsOnScreen(*scene, pack, labels, {768, 1024});
    }
    Rect labelOf(const Node* n) {
        for (const auto& l : on())
            if (l.node == n) return l.box;
        return {};
    }
    std::size_t meetings() { return cli::overlappingLabels(on()).size(); }

    RefPtr<Scene> scene = Scene::create();
    manifest::Manifest pack;
    manifest::Labels labels;
};

TEST(LabelsOnScreen, ALabelFollowsItsSpritesPositionScaleAndFlip) {
    Screen s;
    Sprite* a = s.add("A.png", {300, 500});  // box 200..400 × 450..550
    EXPECT_EQ(s.labelOf(a), Rect(204, 454, 192, 24));
    a->setFlippedY(true);  // the picture upside down: its bottom band is at the top
    EXPECT_EQ(s.labelOf(a), Rect(204, 522, 192, 24));
    a->setFlippedY(false);
    s.scene->setScaleY(0.5f);  // squeezed towards the middle of the screen
    EXPECT_EQ(s.labelOf(a), Rect(204, 512 + (454 - 512) * 0.5f, 192, 12));
}

// A solid picture hides the labels of what lies below it, so labels meet only where no solid
// picture drawn after the first of them lies over the meeting.
TEST(LabelsOnScreen, StackedLabelsMeetUnlessASolidPictureHidesTheMeeting) {
    Screen s;
    s.add("A.png", {300, 500});                      // label 204..396 × 454..478
    Sprite* frame = s.add("Frame.png", {300, 600});  // open middle, label 154..446 × 454..478
    EXPECT_EQ(s.meetings(), 1u);
    frame->setPosition(300, 640);  // its label now clears the other
    EXPECT_EQ(s.meetings(), 0u);
    frame->setPosition(300, 600);

    Sprite* solid = s.add("Solid.png", {300, 600});  // over both, its own label on the same band
    EXPECT_EQ(s.meetings(), 0u);
    solid->setOpacity(128);  // see-through: all three labels show
    EXPECT_EQ(s.meetings(), 3u);
    solid->setOpacity(254);  // the game's state, drawn as solid
    EXPECT_EQ(s.meetings(), 0u);
    solid->setVisible(false);  // a hidden picture prints nothing and hides nothing
    EXPECT_EQ(s.meetings(), 1u);
    frame->setScale(0);
    EXPECT_EQ(s.meetings(), 0u);
}

TEST(LabelsOnScreen, AScrollViewShowsOnlyThePartOfALabelInsideIt) {
    Screen s;
    RefPtr<ScrollView> view = ScrollView::create();
    view->setContentSize({150, 300});
    view->setPosition(250, 400);  // x 250..400
    s.scene->addChild(view);
    Sprite* a = s.add("A.png", {50, 50}, view->innerContainer());  // world 200..400 × 400..500
    const Rect world = a->worldBoundingBox();
    const Rect label = s.labelOf(a);
    EXPECT_EQ(label.minX(), 250);
    EXPECT_EQ(label.maxX(), world.maxX() - 4);
    a->setPosition(-300, 100);  // scrolled out of the view
    EXPECT_TRUE(s.labelOf(a).empty());
}

}  // namespace
