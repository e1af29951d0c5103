/*
 * Plays a spa level by holding one simulated finger down on a tool's box and moving it over the
 * face until the scene lets go of the tool. Pages are done in order, and on each page the tools in
 * the order of its boxes. Each tool has its own path for the finger, with a limit on the number of
 * moves so that a step that does not end becomes a failure. Targets are read from the scene's own
 * nodes as the moves are made, then turned into world points.
 */
#include <functional>
#include <string>

#include "Spa.h"
#include "Steps.h"
#include "levels/grooming/SpaLevel.h"
#include "levels/grooming/SpaTables.h"

namespace cli::autoplay {

namespace {

using T = SpaTool;
using engine::Vec2;

const char* toolName(T t) {
    switch (t) {
        case T::Scrub1:
        case T::Scrub2:
        case T::Scrub3:
            return "scrub";
        case T::Shower:
            return "shower";
        case T::Towel:
            return "towel";
        case T::NoseStrip:
            return "nose strip";
        case T::Steamer:
            return "steamer";
        case T::PimpleRemover:
            return "pimple remover";
        case T::Plucker:
            return "plucker";
        case T::Lemon:
            return "lemon";
        case T::Spray1:
            return "first spray";
        case T::Spray2:
            return "second spray";
        case T::Trimmer:
            return "trimmer";
        case T::None:
            break;
    }
    return "tool";
}

class SpaPlay {
  public:
    SpaPlay(Player& p, SpaLevel& spa) : p_(p), spa_(spa) {}

    bool page(int pg) {
        for (const SpaBox& b : spaBoxes(pg))
            if (!use(pg, b.tool)) return false;
        return true;
    }

    // Three waits in a row: the page lock, the arrow itself (in turnPage), and then the page
    // number, since turnPage returns right after its tap without checking that the page turned.
    bool turnTo(int pg) {
        if (!p_.waitFor([&] { return !spa_.pageLocked(); }, 2))
            return p_.fail("the page arrows stayed locked");
        if (!turnPage(p_, spa_.panel().nextArrow(), "page " + std::to_string(pg))) return false;
        return p_.waitFor([&] { return spa_.page() == pg; }, 1) ||
               p_.fail("the arrow did not turn to page " + std::to_string(pg));
    }

  private:
    std::span<const SpaBox> spaBoxes(int pg) const {
        return spa_.values().pages[static_cast<std::size_t>(pg)].boxes;
    }

    // A finger on a point of the scene.
    Vec2 world(Vec2 scene) const { return spa_.convertToWorldSpace(scene); }
    // The frame after each move lets the scene act on it before held() is asked again.
    void moveTo(Vec2 scene) {
        p_.session().touchMove(world(scene));
        p_.session().frames(1);
    }
    bool held() const { return spa_.held() != T::None; }

    // Waits until the tool's box stands whole on the screen, ready, with the panel free, and
    // takes the tool up.
    bool take(int pg, T t) {
        engine::Sprite* box = spa_.box(pg, t);
        engine::Sprite* icon = spa_.icon(pg, t);
        const auto ready = [&] {
            return unlocked(p_) && icon->opacity() == SpaLevel::kReady &&
                   Player::wholeOnScreen(box);
        };
        if (!p_.waitFor(ready, 5))
            return p_.fail(std::string("the ") + toolName(t) + " never came up");
        // The finger goes down here and stays down; work or lemon moves it and lifts it.
        p_.session().touchDown(Player::centre(box));
        p_.session().frames(1);
        return held() || p_.fail(std::string("the ") + toolName(t) + " was not taken");
    }

    // Moves the finger to `next(i)` for move i until the step is over.
    bool work(T t, int limit, const std::function<Vec2(int)>& next) {
        // `next` is called once per move, in order from 0, which scrub relies on because its
        // function keeps a place of its own. At one frame a move, a limit of 400 is about 6.7 s of
        // play. The finger is lifted afterwards even when the step did not end, so a failure does
        // not leave it down.
        for (int i = 0; i < limit && held(); ++i) moveTo(next(i));
        p_.session().touchUp(Player::centre(spa_.closedEyes()));
        return !held() || p_.fail(std::string("the ") + toolName(t) + " never finished its step");
    }

    // The trimmer may need its video before it can be taken, and the lemon goes its own way
    // because it is taken twice. The other tools are taken once here, so the paths below start
    // with the finger already down.
    bool use(int pg, T t) {
        if (t == T::Trimmer && !unlockTrimmer(pg)) return false;
        if (t == T::Lemon) return lemon(pg);
        if (!take(pg, t)) return false;
        const Vec2 face = spa_.mask(1)->position();
        const auto toAndFro = [face](int i) { return face + Vec2{i % 2 ? 3.f : 0.f, 0}; };
        switch (t) {
            case T::Scrub1:
            case T::Scrub2:
            case T::Scrub3:
                return scrub(t);
            case T::Shower:
            case T::NoseStrip:
                return work(t, 400, [&](int i) {
                    return t == T::NoseStrip ? spa_.noseDirt()->position() : toAndFro(i);
                });
            case T::Towel:
                // Goes to the first drop still showing, so the finger moves on as drops vanish.
                // With none left it sways about the face until the towel is let go.
                return work(t, 200, [&](int i) {
                    for (int k = 1; k <= SpaLevel::kDrops; ++k)
                        if (spa_.drop(k)->isVisible()) return spa_.drop(k)->position();
                    return toAndFro(i);
                });
            case T::PimpleRemover:
                // The remover's tip is up and to the left of the finger.
                return work(t, 2 * SpaLevel::kPimples, [&](int i) {
                    return spa_.pimple(i / 2 + 1)->position() + Vec2{150, -140 + (i % 2) * 2.f};
                });
            case T::Plucker:
                return work(t, 2 * SpaLevel::kHairs, [&](int i) {
                    return spa_.hairBox(i / 2 + 1)->position() + Vec2{170, 10 + (i % 2) * 2.f};
                });
            case T::Trimmer:
                return work(t, 400, [&](int i) {
                    return spa_.beard()->position() + Vec2{i % 2 ? 3.f : 0.f, 0};
                });
            default:  // steamer and sprays: moves, wherever
                return work(t, 200, toAndFro);
        }
    }

    // Short moves onto each check point, so the brush lands on it.
    bool scrub(T t) {
        const int k = t == T::Scrub1 ? 0 : t == T::Scrub2 ? 1 : 2;
        const Vec2 offset = kSpaCleansing[static_cast<std::size_t>(k)].brushOffset;
        const auto& points = spa_.cover().checkPoints();
        std::size_t i = 0;
        return work(t, 2 * SpaLevel::kCheckPoints, [&](int n) {
            // Two moves for each point: n = 0 stops at 1.5 less in x than point 0, n = 1 lands on
            // it and steps `i` on, n = 2 heads for point 1. `c` is worked out before the step, and
            // the limit of 2 * kCheckPoints ends the moves before `i` is used past the last point.
            const Vec2 c = points[i]->position() - offset;
            if (n % 2) ++i;
            return n % 2 ? c : c - Vec2{1.5f, 0};
        });
    }

    bool unlockTrimmer(int pg) {
        engine::Sprite* box = spa_.box(pg, T::Trimmer);
        // unlockByVideo taps the box without waiting for it, so it has to be whole on the screen
        // first.
        if (!p_.waitFor([&] { return unlocked(p_) && Player::wholeOnScreen(box); }, 3))
            return p_.fail("the trimmer never came up");
        return unlockByVideo(p_, box, "trimmer");
    }

    // One slice on each side of her face.
    bool lemon(int pg) {
        // Here lifting the finger must end the hold, so each side needs a fresh take, and the
        // panel has to be free again before the next one.
        for (int side = 0; side < 2; ++side) {
            if (!take(pg, T::Lemon)) return false;
            moveTo(spa_.lemonSlice(side)->position());
            p_.session().touchUp(Player::centre(spa_.closedEyes()));
            if (held()) return p_.fail("the lemon did not place its slice");
            if (!p_.waitFor([&] { return unlocked(p_); }, 2)) return p_.fail("the lemon held on");
        }
        return true;
    }

    Player& p_;
    SpaLevel& spa_;
};

}  // namespace

bool playSpa(Player& p, const char* name) {
    auto* spa = p.layer<SpaLevel>();
    if (!spa) return p.fail("no spa on screen");
    SpaPlay play(p, *spa);
    // The first page is expected to be showing already, so the arrow is used from page 1 on.
    // Leaving comes last because `play` refers to the spa layer of the running scene.
    for (int pg = 0; pg < spa->pageCount(); ++pg) {
        if (pg > 0 && !play.turnTo(pg)) return false;
        if (!play.page(pg)) return false;
        p.screenshot(std::string(name) + "-page" + std::to_string(pg));
    }
    return leaveByNext(p);
}

}  // namespace cli::autoplay
