#pragma once
// The spa levels driven by hand: the panel's pages, the tools taken from their boxes and worked
// over the face move by move.

#include <cmath>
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
    // A whole cleansing cycle on the page in sight: scrub, shower, towel.
    void cleanse(T scrub, Vec2 brushOffset) {
        pickUp(scrub);
        scrubAll(brushOffset);
        lift();
        pickUp(T::Shower);
        moves(SpaLevel::kDrops);
        for (int i = 0; i < 300 && s->held() == T::Shower; ++i) to({384, 300});
        lift();
        pickUp(T::Towel);
        wipeDrops();
        lift();
    }
};

}  // namespace spa_test
