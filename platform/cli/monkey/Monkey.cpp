// `velorine monkey`: seeded random play across the whole game with the invariants checked
// after every event. Taps lean towards the middles of nodes on screen, so the monkey gets
// past the menus; the back key on the title screen ends the app, and the monkey starts it
// again as a new process would.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "CrashGuard.h"
#include "Invariants.h"
#include "app/LevelTable.h"
#include "app/globals.h"
#include "commands.h"
#include "dump.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "frame/FrameConstants.h"
#include "options.h"
#include "paths.h"
#include "platform/recorder.h"
#include "session.h"
#include "shortcuts.h"
#include "slow_frames.h"

namespace cli {

namespace {

using monkey::CrashGuard;
using monkey::Invariants;
using monkey::SceneWatch;

constexpr int kHangSeconds = 5;
constexpr float kScreenW = kDesignSize.width, kScreenH = kDesignSize.height;

// A visible node under a hidden parent is not drawn, so the whole chain up to the root must be
// visible.
bool shown(const engine::Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// Nodes a finger could hit: shown, with a box, their middle on screen. Full-screen
// backgrounds are left out; a tap anywhere finds them.
void targets(engine::Node* n, std::vector<engine::Rect>& out) {
    if (pictureOf(*n) && shown(n)) {
        const engine::Rect b = n->worldBoundingBox();
        const bool onScreen =
            b.midX() >= 0 && b.midX() <= kScreenW && b.midY() >= 0 && b.midY() <= kScreenH;
        // The limit is about 471,859 square units: a 768 by 600 picture (460,800) is still a
        // target, one of 768 by 620 (476,160) is not.
        const bool background = b.size.width * b.size.height > 0.6f * kScreenW * kScreenH;
        if (!b.empty() && onScreen && !background) out.push_back(b);
    }
    for (const auto& c : n->sortedChildren()) targets(c.get(), out);
}

const char* sourceName(AdSource s) {
    return s == AdSource::Java ? "java" : "admob";
}
const char* kindName(engine::AdKind k) {
    return k == engine::AdKind::Banner ? "banner" : k == engine::AdKind::Full ? "full" : "rewarded";
}

class Monkey {
  public:
    Monkey(std::uint32_t seed, std::string assets, std::string store, std::int64_t slowFrameMs,
           std::string recordingPath, bool standInAds)
        : seed_(seed),
          standInAds_(standInAds),
          rng_(seed),
          assets_(std::move(assets)),
          store_(std::move(store)),
          recordingPath_(std::move(recordingPath)),
          pack_(velorine::packHash(assets_)),
          guard_(seed, kHangSeconds),
          slow_(slowFrameMs),
          invariants_(scenes_) {}

    int run(std::int64_t events) {
        launch();
        for (std::int64_t e = 1; e <= events; ++e) {
            guard_.setEvent(e);
            one();
            if (session_->director().hasEnded()) {
                relaunch();
                continue;
            }
            if (const std::optional<double> ms = slow_.slowMs()) {
                guard_.disarm();
                std::fprintf(stderr,
                             "velorine monkey: slow frame (%.1f ms, over the %lld ms limit) at "
                             "seed %u, event %lld%s\n",
                             *ms, static_cast<long long>(slow_.limitMs()), seed_,
                             static_cast<long long>(e), replayNote().c_str());
                return 1;
            }
            if (auto broken = invariants_.check(*session_)) {
                guard_.disarm();
                std::fprintf(stderr, "velorine monkey: %s at seed %u, event %lld%s\n",
                             broken->c_str(), seed_, static_cast<long long>(e),
                             replayNote().c_str());
                return 1;
            }
        }
        guard_.disarm();
        std::string visited;
        for (const std::string& s : scenes_.visited()) visited += " " + s;
        std::printf("monkey: seed %u, %lld events, %lld s of play, %d relaunches; scenes:%s\n",
                    seed_, static_cast<long long>(events), static_cast<long long>(played_ / 60),
                    relaunches_, visited.c_str());
        return 0;
    }

  private:
    // The failing run's inputs since its last launch, written where the failure line says.
    std::string replayNote() {
        std::string why;
        if (!recorder_->write(recordingPath_, session_->frameCount(), &why))
            return "; its recording could not be written to " + recordingPath_ + ": " + why;
        return std::string("; replay it: velorine sim ") + (standInAds_ ? "--standin-ads " : "") +
               "--script " + recordingPath_;
    }

    static void writeRecording(int fd, const void* context) {
        const Monkey& m = *static_cast<const Monkey*>(context);
        m.recorder_->writeTo(fd, m.session_ ? m.session_->frameCount() : 0);
    }

    void launch() {
        guard_.arm();
        // A replay starts from this launch, on the store as it is now.
        recorder_ = std::make_unique<velorine::Recorder>(
            velorine::RecordingHeader{pack_, seed_, 0, 0, engine::storeKeyLines(store_)});
        guard_.setRecording(recordingPath_.c_str(), &Monkey::writeRecording, this);
        session_ = std::make_unique<Session>(
            SessionConfig{assets_, store_, seed_, false, false, standInAds_}, &scenes_);
        session_->launch();
        guard_.disarm();
    }

    std::int64_t now() const { return session_->frameCount(); }
    void down(engine::Vec2 p) {
        recorder_->down(now(), p);
        game([&] { session_->touchDown(p); });
    }
    void move(engine::Vec2 p) {
        recorder_->move(now(), p);
        game([&] { session_->touchMove(p); });
    }
    void up(engine::Vec2 p) {
        recorder_->up(now(), p);
        game([&] { session_->touchUp(p); });
    }

    void relaunch() {
        guard_.arm();
        // Destroyed here because the assignment in launch() would build the new session while the
        // old one still existed.
        session_.reset();
        // Follows the teardown, so the old session cannot change the globals after they are reset.
        resetGlobalsForNewProcess();
        // Must precede launch(), whose scene events belong on an empty stack. The list of visited
        // scenes is kept, so the final summary covers all launches.
        invariants_.relaunched();
        ++relaunches_;
        launch();
    }

    // One call into the game, timed against the slow-frame limit.
    template <typename F>
    void game(F&& update) {
        slow_.time(std::forward<F>(update));
    }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }

    // Leaves the watchdog off, even for n == 0, so a caller must arm it again before its next
    // input. Stops early once the app has ended.
    void frames(int n) {
        for (int i = 0; i < n && !session_->director().hasEnded(); ++i) {
            guard_.arm();
            game([&] { session_->frame(); });
            // Frames in the background add neither to the lock and transition clocks nor to the
            // reported play time.
            if (!session_->inBackground()) {
                invariants_.frame(*session_);
                ++played_;
            }
        }
        guard_.disarm();
    }

    // Somewhere worth touching: mostly inside a node on screen, now and then anywhere.
    engine::Vec2 point() {
        std::vector<engine::Rect> boxes;
        if (engine::Scene* s = session_->director().runningScene()) targets(s, boxes);
        // One draw in ten ignores the boxes. With no boxes that draw is not made at all.
        if (boxes.empty() || uniform(0, 9) == 0)
            return {uniform(0.f, kScreenW), uniform(0.f, kScreenH)};
        const engine::Rect& b = boxes[static_cast<std::size_t>(uniform(0, int(boxes.size()) - 1))];
        // Stays within 0.3 of the size from the middle: a box 100 wide centred at 200 gives x from
        // 170 to 230. The clamp matters for boxes that hang over the screen's edge.
        const float jx = b.size.width * uniform(-0.3f, 0.3f),
                    jy = b.size.height * uniform(-0.3f, 0.3f);
        return {std::clamp(b.midX() + jx, 0.f, kScreenW), std::clamp(b.midY() + jy, 0.f, kScreenH)};
    }

    // Now and then straight into a random level, as the level map opens one, so that the
    // levels far down the road get their share of the monkey.
    void warp() {
        engine::Director& d = session_->director();
        if (d.inTransition()) return;
        // The ring game is reached only through the engagement's last tool; open it as that
        // tool does, over a running engagement.
        engine::Scene* running = d.runningScene();
        if (running && running->className() == "Engagement" && d.stackDepth() == 1 &&
            uniform(0, 1)) {
            recorder_->command(now(), "open ring-game");
            openRingGame(d);
            return;
        }
        const int level = uniform(1, kLevelCount);
        recorder_->command(now(), "open level " + std::to_string(level));
        openLevel(d, level);
        if (level == 3 && uniform(0, 1)) {
            recorder_->command(now(), "open ring-game");
            openRingGame(d);
        }
    }

    void one() {
        guard_.arm();
        const int roll = uniform(0, 999);
        if (roll < 580) {
            const engine::Vec2 p = point();
            down(p);
            frames(uniform(1, 3));
            guard_.arm();
            up(p);
        } else if (roll < 730) {
            const engine::Vec2 from = point();
            const engine::Vec2 to =
                uniform(0, 1) ? point()
                              : engine::Vec2{uniform(0.f, kScreenW), uniform(0.f, kScreenH)};
            const int steps = uniform(2, 12);
            down(from);
            const int spread = uniform(6, 60);
            int done = 0;
            for (int i = 1; i <= steps; ++i) {
                frames(spread * i / steps - done);
                done = spread * i / steps;
                const float k = float(i) / float(steps);
                guard_.arm();
                move({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            }
            up(to);
        } else if (roll < 830) {
            frames(uniform(30, 180));  // let animations play out
        } else if (roll < 845) {
            const int code = uniform(0, 5) ? engine::kKeyBack : uniform(0, 100);
            recorder_->key(now(), code);
            game([&] { session_->key(code); });
        } else if (roll < 865) {
            recorder_->background(now());
            game([&] { session_->background(); });
            frames(uniform(0, 30));
            guard_.arm();
            recorder_->foreground(now());
            game([&] { session_->foreground(); });
        } else if (roll < 992 && standInAds_) {
            frames(uniform(30, 200));  // the ads run themselves: time to load, show and count down
        } else if (roll < 925) {
            const AdSource source = uniform(0, 1) ? AdSource::Admob : AdSource::Java;
            const auto kind = static_cast<engine::AdKind>(uniform(0, 2));
            if (uniform(0, 5)) {
                recorder_->adLoad(now(), sourceName(source), kindName(kind));
                game([&] { session_->adLoad(source, kind); });
            } else {
                recorder_->adFail(now(), sourceName(source), kindName(kind));
                game([&] { session_->adFail(source, kind); });
            }
        } else if (roll < 965) {
            const AdSource source = uniform(0, 1) ? AdSource::Admob : AdSource::Java;
            recorder_->adReward(now(), sourceName(source));
            game([&] { session_->adReward(source); });
        } else if (roll < 985) {
            recorder_->adDismiss(now());
            game([&] { session_->admob().dismiss(); });  // the player closes a full-screen ad
        } else if (roll < 992) {
            // A placement the game does not know; the recording names it "?".
            const char* placement = uniform(0, 1) ? "SomeOtherAd" : "?";
            recorder_->adCallback(now(), placement);
            game([&] { session_->adCallback(placement); });
        } else {
            game([&] { warp(); });
        }
        frames(uniform(1, 20));
    }

    std::uint32_t seed_;
    bool standInAds_;  // the ads run as in the window, not from the monkey's hand
    std::mt19937 rng_;
    std::string assets_;
    std::string store_;
    std::string recordingPath_;
    std::string pack_;
    std::unique_ptr<velorine::Recorder> recorder_;
    // Members are destroyed in reverse order, so the guard outlives session_ and still reports a
    // crash in its teardown. scenes_ must likewise stay ahead of session_, which is given a
    // pointer to it.
    CrashGuard guard_;
    SlowFrames slow_;
    SceneWatch scenes_;
    Invariants invariants_;
    std::unique_ptr<Session> session_;
    std::int64_t played_ = 0;
    int relaunches_ = 0;
};

}  // namespace

int runMonkey(const Args& args) {
    const Options opts(args, {"seed", "events", "assets", "slow-frame-ms", "record"}, 0,
                       {"standin-ads"});
    const auto seed = static_cast<std::uint32_t>(opts.number("seed", 1, 0, 0xffffffffLL));
    const std::int64_t events = opts.number("events", 1000, 0, 100'000'000);
    const std::int64_t slowFrameMs = opts.number("slow-frame-ms", kDefaultSlowFrameMs, 0, 60'000);
    const std::string assets = opts.get("assets", defaultAssetDir());
    if (auto problem = assetDirProblem(assets)) {
        complain("monkey", *problem);
        return 1;
    }
    TempStore store;
    resetGlobalsForNewProcess();
    // Where a failing run's recording goes: named in the failure line.
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = ".";
    const std::string recording =
        opts.get("record", (temp / ("velorine-monkey-" + std::to_string(seed) + ".txt")).string());
    Monkey m(seed, assets, store.path(), slowFrameMs, recording, opts.has("standin-ads"));
    return m.run(events);
}

}  // namespace cli
