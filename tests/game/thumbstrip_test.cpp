// The vertical column of thumbnails: its cells from the top down, and taps reaching the handler.

#include <gtest/gtest.h>

#include "frame/ThumbStrip.h"
#include "game_harness.h"

using namespace engine;
using game_test::Game;

// Each cell is 190 by 200, so five make a column 1000 tall inside a view of 600. Showing the top
// means shifting the content by 600 - 1000 = -400.
TEST(ThumbStripColumn, FiveThumbnailsStackDownFromTheTopOfAListFiveRowsTall) {
    Game g;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = make<Layer>();
    scene->addChild(layer);
    g.open(scene);

    std::vector<std::pair<int, TouchEventType>> heard;
    ThumbStrip column;
    std::vector<std::string> pictures;
    for (int j = 1; j <= 5; ++j) pictures.push_back("DUB_Side4_" + std::to_string(j) + ".png");
    // The handler holds the column by reference, so the column must outlive the taps.
    column.buildColumn(layer.get(), {582, 100}, pictures, [&](Button* b, TouchEventType t) {
        heard.emplace_back(column.indexOf(b), t);
    });

    ScrollView* view = column.view();
    EXPECT_EQ(view->direction(), ScrollView::Direction::Vertical);
    EXPECT_EQ(view->contentSize(), (Size{190, 600}));
    EXPECT_EQ(view->innerContainerSize(), (Size{190, 1000}));
    EXPECT_EQ(view->position(), Vec2(582, 100));
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_FALSE(view->isScrollBarEnabled());
    EXPECT_EQ(view->innerContainer()->position(), Vec2(0, -400));  // the top in sight
    ASSERT_EQ(column.thumbs().size(), 5u);
    // Centres count down from the top: thumbnail 1 is at 900 and thumbnail 5 at 100.
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(column.thumbs()[static_cast<std::size_t>(j - 1)]->position(),
                  Vec2(95, 1000 - 100 - 200 * static_cast<float>(j - 1)))
            << j;

    // Indices given to the handler start at 1, so thumbs()[1] is heard as 2. Only the last event
    // is compared, as a tap may report earlier stages first.
    g.tapNode(column.thumbs()[1]);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), std::make_pair(2, TouchEventType::Ended));
}
