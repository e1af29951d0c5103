// The hints overlay tells the truth all the way through the game: the autoplay's drivers play
// every screen, and before each of their touches every outlined tap target is tapped in a
// copy of the game (a forked process) and must act, and every button the screen knows but does
// not outline is tapped and must do nothing. "Acts" is anything a player could see or hear:
// a sound or other event, or any node moved, faded, shown, hidden, changed or set in motion.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelTable.h"
#include "app/globals.h"
#include "autoplay/Menus.h"
#include "autoplay/Player.h"
#include "engine/hints.h"
#include "engine/sprite.h"
#include "session.h"

using namespace engine;

namespace {

class CountingTrace : public Trace {
  public:
    void record(std::string_view, std::vector<TraceField>) override { ++events; }
    long events = 0;
};

void mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
void mix(std::size_t& h, float v) {
    mix(h, std::hash<float>{}(v));
}

// Everything of the tree a tap could change that a player would notice.
std::size_t look(Node& n) {
    std::size_t h = n.children().size();
    mix(h, n.position().x);
    mix(h, n.position().y);
    mix(h, n.scaleX());
    mix(h, n.scaleY());
    mix(h, n.rotation());
    mix(h, std::size_t{n.opacity()});
    mix(h, std::size_t{n.isVisible()});
    mix(h, static_cast<std::size_t>(n.localZOrder()));
    mix(h, n.numberOfRunningActions());
    if (auto* s = dynamic_cast<Sprite*>(&n)) mix(h, std::hash<std::string>{}(s->picture()));
    for (const auto& c : n.children()) mix(h, look(*c));
    return h;
}

struct Figures {
    int steps = 0;
    int outlined = 0;    // outlined tap targets over all steps
    int acting = 0;      // of those, the ones a tap set going
    int unoutlined = 0;  // known buttons not outlined, tapped
    int silent = 0;      // of those, the ones that did nothing
    std::vector<std::string> faults;
};

class Walk {
  public:
    explicit Walk(Figures& f) : figures_(f) {
        resetGlobalsForNewProcess();
        cli::SessionConfig config;
        config.assetDir = VELORINE_TEST_ASSETS;
        session_ = std::make_unique<cli::Session>(config, &trace_, nullptr);
        session_->launch();
        session_->adLoad(cli::AdSource::Admob, AdKind::Rewarded);
        player_ = std::make_unique<cli::autoplay::Player>(*session_, "");
        player_->settle();
    }
    cli::autoplay::Player& player() { return *player_; }

    void watch() {
        session_->beforeTouchDown([this](Vec2) { step(); });
    }
    void stop() { session_->beforeTouchDown({}); }

  private:
    // The running game as a player is about to touch it.
    void step() {
        Scene* scene = session_->director().runningScene();
        if (!scene) return;
        const Size screen = session_->director().designSize();
        const HintList answer = askHints(*scene);
        std::vector<Rect> taps;
        for (const HintShape& s : hintShapes(answer, screen)) {
            if (s.kind != Hint::Tap) continue;
            taps.push_back(s.box);
            ++figures_.outlined;
            if (acts(s.box.midX(), s.box.midY()))
                ++figures_.acting;
            else
                fault("outlined but did nothing", scene, s.node);
        }
        // The buttons the screen knows that are not outlined now, where a finger could reach
        // them and no outlined one takes the tap first.
        HintList dormant;
        for (const HintTarget& t : answer.targets())
            if (t.kind == Hint::Tap && !t.live) dormant.tap(t.node, true);
        for (const HintShape& s : hintShapes(dormant, screen)) {
            const Vec2 mid{s.box.midX(), s.box.midY()};
            bool covered = false;
            for (const Rect& r : taps) covered = covered || r.contains(mid);
            if (covered) continue;
            ++figures_.unoutlined;
            if (!acts(mid.x, mid.y))
                ++figures_.silent;
            else
                fault("not outlined but acted", scene, s.node);
        }
        ++figures_.steps;
    }

    void fault(const char* what, Scene* scene, const Node* n) {
        const auto* s = dynamic_cast<const Sprite*>(n);
        const Rect b = n->worldBoundingBox();
        char line[256];
        std::snprintf(line, sizeof line, "%s at %.1f s on %s: %s at (%.0f, %.0f)", what,
                      session_->seconds(), std::string(scene->className()).c_str(),
                      s ? s->picture().c_str() : std::string(n->typeName()).c_str(), b.midX(),
                      b.midY());
        figures_.faults.push_back(line);
    }

    // Taps there in a copy of the game: true when anything a player would notice changed.
    bool acts(float x, float y) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            alarm(20);
            stop();
            Scene* scene = session_->director().runningScene();
            const std::size_t before = look(*scene);
            const long events = trace_.events;
            session_->touchDown({x, y});
            session_->touchUp({x, y});
            Scene* after = session_->director().runningScene();
            const bool changed =
                after != scene || look(*after) != before || trace_.events != events;
            _exit(changed ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }

    Figures& figures_;
    CountingTrace trace_;
    std::unique_ptr<cli::Session> session_;
    std::unique_ptr<cli::autoplay::Player> player_;
};

void report(const std::string& row, const Figures& f) {
    std::printf(
        "hints walk %s: %d steps, %.1f outlined a step, %d of %d outlined acted, %d of %d "
        "not outlined did nothing\n",
        row.c_str(), f.steps, f.steps ? double(f.outlined) / f.steps : 0.0, f.acting, f.outlined,
        f.silent, f.unoutlined);
    for (const std::string& line : f.faults) ADD_FAILURE() << line;
}

TEST(HintsWalk, TheTitleAndTheLevelMapWithItsVideoPopUp) {
    Figures f;
    Walk w(f);
    cli::autoplay::Player& p = w.player();
    w.watch();
    ASSERT_TRUE(cli::autoplay::leaveTitle(p)) << p.failure();
    int unlocked = 0;
    EXPECT_EQ(cli::autoplay::unlockOnMap(p, &unlocked), cli::autoplay::Unlock::Done) << p.failure();
    ASSERT_TRUE(cli::autoplay::startLevel(p, 1)) << p.failure();
    w.stop();
    EXPECT_GT(f.steps, 3);
    report("menus", f);
}

class HintsWalkLevel : public testing::TestWithParam<int> {};

TEST_P(HintsWalkLevel, EveryOutlinedTargetActsAndNoOtherButtonDoes) {
    const int level = GetParam();
    const LevelEntry* entry = levelEntry(level);
    ASSERT_TRUE(entry);
    Figures f;
    Walk w(f);
    cli::autoplay::Player& p = w.player();
    p.director().replaceAllScenes(buildLevelScene(level), 0);
    ASSERT_TRUE(p.settle());
    p.screenshot(
        std::string(entry->sceneClass));  // waits for the screen to come to rest, as a run does
    w.watch();
    EXPECT_TRUE(cli::autoplay::driverFor(entry->sceneClass)(p)) << p.failure();
    w.stop();
    EXPECT_GT(f.steps, 0);
    EXPECT_GT(f.acting, 0);
    report(std::to_string(level) + " " + std::string(entry->sceneClass), f);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HintsWalkLevel, testing::Range(1, kLevelCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(levelEntry(info.param)->sceneClass);
                         });

}  // namespace
