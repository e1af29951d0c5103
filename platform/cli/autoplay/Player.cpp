/*
 * Runs the game frame by frame on behalf of the level drivers, and finds and taps what is on its
 * screen. Waiting is counted in session frames, 60 to the second, so time passes only as frames
 * are run. Lookups walk the running scene's tree anew on each call, and taps go to the middle of a
 * node's world box. Screenshots wait for the scene to come to rest first, and the first failure
 * reason is kept until it is cleared.
 */
#include "Player.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "dump.h"
#include "frame/FrameConstants.h"
#include "frame/LevelScene.h"

namespace cli::autoplay {

namespace {

constexpr float kScreenW = kDesignSize.width, kScreenH = kDesignSize.height;

// Hidden nodes are collected as well; callers that need a touchable one filter with reachable.
void collect(engine::Node* n, std::string_view picture, std::vector<engine::Node*>& out) {
    if (const std::string* p = pictureOf(*n); p && *p == picture) out.push_back(n);
    for (const auto& c : n->sortedChildren()) collect(c.get(), picture, out);
}

// A hidden node hides its whole subtree, so nothing below it counts as moving. Endless actions do
// not count either, or a pulsing button would keep the screen from ever being at rest.
bool moving(const engine::Node* n) {
    if (!n->isVisible()) return false;
    if (n->hasEndingActions()) return true;
    for (const auto& c : n->children())
        if (moving(c.get())) return true;
    return false;
}

bool shown(const engine::Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

Player::Player(Session& session, std::string outDir)
    : session_(session), outDir_(std::move(outDir)) {}

void Player::wait(double seconds) {
    // Part frames round up: 0.51 s is 30.6 frames, so 31 are run. The tiny subtraction keeps a
    // product a hair above a whole number from costing an extra frame.
    session_.frames(static_cast<std::int64_t>(std::ceil(seconds * 60 - 1e-9)));
}

bool Player::waitFor(const std::function<bool()>& done, double timeout) {
    // The limit rounds down to whole frames. The condition is tested before the first frame and
    // again after the last, so one that already holds costs no time.
    const std::int64_t limit = session_.frameCount() + static_cast<std::int64_t>(timeout * 60);
    while (!done()) {
        if (session_.frameCount() >= limit) return false;
        session_.frame();
    }
    return true;
}

bool Player::settle(double timeout) {
    return waitFor([this] { return !director().inTransition(); }, timeout);
}

bool Player::atRest() const {
    const engine::Scene* s = scene();
    return s && !session_.director().inTransition() && !moving(s);
}

std::string Player::sceneName() const {
    engine::Scene* s = scene();
    return s ? std::string(s->className()) : std::string();
}

std::vector<engine::Node*> Player::findAll(std::string_view picture) const {
    std::vector<engine::Node*> out;
    if (engine::Scene* s = scene()) collect(s, picture, out);
    return out;
}

engine::Node* Player::find(std::string_view picture) const {
    for (engine::Node* n : findAll(picture))
        if (reachable(n)) return n;
    return nullptr;
}

bool Player::reachable(const engine::Node* n) {
    if (!n || !shown(n)) return false;
    const engine::Rect box = n->worldBoundingBox();
    if (box.empty()) return false;
    const engine::Vec2 c = centre(n);
    return c.x >= 0 && c.x <= kScreenW && c.y >= 0 && c.y <= kScreenH;
}

bool Player::wholeOnScreen(const engine::Node* n) {
    if (!reachable(n)) return false;
    const engine::Rect box = n->worldBoundingBox();
    // Half a unit of slack lets a box flush with the edge pass despite rounding: a minX of -0.4
    // passes, -0.6 does not.
    return box.minX() >= -0.5f && box.maxX() <= kScreenW + 0.5f && box.minY() >= -0.5f &&
           box.maxY() <= kScreenH + 0.5f;
}

engine::Vec2 Player::centre(const engine::Node* n) {
    const engine::Rect box = n->worldBoundingBox();
    return {box.midX(), box.midY()};
}

bool Player::tapUntil(const engine::Node* n, const std::function<bool()>& took, double timeout,
                      double settleTime) {
    const double end = now() + timeout;
    // A tap may change the scene and destroy the node, so it is held weakly and looked up again
    // before each tap.
    engine::WeakPtr<engine::Node> node(const_cast<engine::Node*>(n));
    while (now() < end) {
        // An unreachable node is not tapped; one frame is run and the condition tested instead.
        // With a reachable node the first tap comes before any test of the condition.
        if (engine::Node* live = node.get(); live && reachable(live)) {
            tap(live);
            if (waitFor(took, settleTime)) return true;
        } else {
            wait(1.0 / 60);
            if (took()) return true;
        }
    }
    return took();
}

void Player::screenshot(const std::string& label) {
    settle();
    // The result is not used: a scene still moving after kSettleLimit gets its picture anyway.
    waitFor([this] { return atRest(); }, kSettleLimit);
    char number[16];
    // Numbers start at 00 and advance without rendering too, so names match between both kinds of
    // run.
    std::snprintf(number, sizeof number, "%02d-", shots_++);
    const std::string name = number + label;
    if (watcher_) watcher_(name);
    if (!session_.renders() || outDir_.empty()) return;
    if (!session_.screenshot((std::filesystem::path(outDir_) / (name + ".png")).string()))
        ++failedShots_;
}

bool Player::fail(std::string why) {
    // The first reason wins, so the cause noted deep in a step survives the broader messages of
    // its callers. The false result lets callers write return p.fail(...).
    if (failure_.empty()) failure_ = std::move(why);
    return false;
}

bool leaveByNext(Player& p) {
    // Used only for comparing, so it does not matter if this scene is gone after the tap.
    engine::Scene* level = p.scene();
    const auto left = [&p, level] { return p.scene() != level; };
    const auto ready = [&p] {
        auto* frame = p.layer<LevelScene>();
        engine::Node* next = p.find("UI_NextLevel.png");
        return frame && next && Player::wholeOnScreen(next) && !frame->panelLocked();
    };
    if (!p.waitFor(ready, 30)) return p.fail("the Next button never came in");
    // The pulse changes its scale, never its middle.
    if (!p.tapUntil(p.find("UI_NextLevel.png"), left, 3, 0.1))
        return p.fail("Next did not lead on");
    return true;
}

}  // namespace cli::autoplay
