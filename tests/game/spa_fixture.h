#pragma once
// The spa levels driven by hand: the panel's pages, the tools taken from their boxes and worked
// over the face move by move.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "app/LevelTable.h"
#include "game_harness.h"
#include "levels/grooming/SpaLevel.h"

namespace spa_test {

using engine::Sprite;
using engine::Vec2;
using game_test::Game;
using game_test::onScreen;
using T = SpaTool;

// Points that went through the screen and back differ in the last bits.
inline bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

// A page turn, and what it should put back: the cleansing page left, the check points and
// drops, the lemon page.
struct Turn {
    int from, to;
    bool cleanseLeft, checkPoints, lemon;
};

struct Spa : Game {
    explicit Spa(int level) {
        open(buildLevelScene(level));
        s = layer<SpaLevel>();
    }
    SpaLevel* s = nullptr;

    // The entry lock is over and page 0 has risen.
    void ready() { seconds(1.6); }
    Sprite* nextButton() { return find("UI_NextLevel.png"); }
    void turn(int step) {
        tapNode(step > 0 ? s->panel().nextArrow() : s->panel().prevArrow());
        seconds(1.05);
    }
    void goTo(int page) {
        while (s->page() < page) turn(+1);
        while (s->page() > page) turn(-1);
    }
    // Takes the tool of the page in sight.
    void pickUp(T t) {
        down(centre(s->box(s->page(), t)));
        frames(1);
    }
    // One move of the finger, to a point of the scene.
    void to(Vec2 scene) { move(onScreen(scene)); }
    void lift() {
        up({384, 600});
        seconds(0.8);
    }
    // n moves to and fro at a spot, off the face.
    void moves(int n, Vec2 at = {100, 900}) {
        for (int i = 0; i < n; ++i) to(at + Vec2{i % 2 ? 2.f : 0.f, 0});
    }
    std::vector<Sprite*> checks() { return s->cover().checkPoints(); }
    int cleared() {
        int n = 0;
        for (Sprite* c : checks()) n += c->opacity() == 0;
        return n;
    }
    // The brush lands one move behind the finger, exactly on it after a short move, and then by
    // the page's brush offset beyond it.
    void rubTo(Vec2 scene, Vec2 brushOffset) {
        to(scene - brushOffset - Vec2{1.5f, 0});
        to(scene - brushOffset);
        frames(1);
    }
    void scrubAll(Vec2 brushOffset) {
        for (Sprite* c : checks()) rubTo(c->position(), brushOffset);
    }
    // Over each drop in sight, where it is on its way down.
    void wipeDrops() {
        for (int k = 1; k <= SpaLevel::kDrops && s->held() == T::Towel; ++k) {
            to(s->drop(k)->position());
            frames(1);
        }
    }
    // Takes every turn of the walk, with the state it should put back marked before it.
    void walk(std::span<const Turn> turns, int lemonPage) {
        for (const Turn& t : turns) {
            SCOPED_TRACE(std::to_string(t.from) + " -> " + std::to_string(t.to));
            ASSERT_EQ(s->page(), t.from);
            Sprite* scrub = nullptr;
            for (T k : {T::Scrub1, T::Scrub2, T::Scrub3})
                if (s->icon(t.from, k)) scrub = s->icon(t.from, k);
            if (scrub) {
                scrub->setOpacity(150);
                s->icon(t.from, T::Shower)->setOpacity(255);
            }
            checks()[7]->setOpacity(0);
            s->drop(2)->setVisible(true);
            s->icon(lemonPage, T::Lemon)->setOpacity(150);
            s->lemonSlice(0)->setVisible(true);

            turn(t.to > t.from ? +1 : -1);
            if (scrub) {
                EXPECT_EQ(scrub->opacity(), t.cleanseLeft ? 255 : 150);
                EXPECT_EQ(s->icon(t.from, T::Shower)->opacity(), t.cleanseLeft ? 150 : 255);
            }
            EXPECT_EQ(checks()[7]->opacity(), t.checkPoints ? 255 : 0);
            EXPECT_EQ(s->drop(2)->isVisible(), !(t.checkPoints || t.lemon));
            EXPECT_EQ(s->icon(lemonPage, T::Lemon)->opacity(), t.lemon ? 255 : 150);
            EXPECT_EQ(s->lemonSlice(0)->isVisible(), !t.lemon);
            s->lemonSlice(0)->setVisible(false);
        }
    }
};

}  // namespace spa_test
