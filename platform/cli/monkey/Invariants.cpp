#include "Invariants.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "frame/LevelScene.h"

namespace cli::monkey {

namespace {

constexpr std::int64_t kPanelLockLimit = 10 * 60;   // frames: the panel's locks last 0.5 s
constexpr std::int64_t kTransitionLimit = 10 * 60;  // the longest fade is 1 s

// Scenes whose activity lock is known to clear within a limit, in frames. A level where the
// lock may rightly stay set (a pop-up waiting for the player, a finished level) has no line;
// add one for a level once its owner can say how long its lock may last.
struct ActivityLimit {
    const char* sceneClass;
    std::int64_t frames;
};
constexpr ActivityLimit kActivityLimits[] = {
    {"BajuBand", 10 * 60},
    {"HandOrna", 10 * 60},
    {"HandMehndi", 10 * 60},
    {"DressUpBoy", 10 * 60},
    {"MakeUp", 10 * 60},
    {"DressUp", 10 * 60},
    {"SpaView", 10 * 60},
    {"SpaViewBoy", 10 * 60},
};

std::optional<std::int64_t> activityLimit(std::string_view sceneClass) {
    for (const ActivityLimit& a : kActivityLimits)
        if (sceneClass == a.sceneClass) return a.frames;
    return std::nullopt;
}

LevelScene* levelLayer(engine::Scene* s) {
    if (!s) return nullptr;
    for (const auto& c : s->children())
        if (auto* l = dynamic_cast<LevelScene*>(c.get())) return l;
    return nullptr;
}

std::string seconds(std::int64_t frames) {
    return std::to_string(frames / 60) + "." + std::to_string(frames % 60 * 10 / 60) + " s";
}

}  // namespace

void SceneWatch::record(std::string_view ev, std::vector<engine::TraceField> fields) {
    if (ev != "scene") return;
    std::string op, scene;
    for (const auto& f : fields) {
        const std::string* v = std::get_if<std::string>(&f.value);
        if (!v) continue;
        if (f.name == "op") op = *v;
        if (f.name == "scene") scene = *v;
    }
    if (op == "run") {
        stack_ = {scene};
    } else if (op == "replace") {
        if (stack_.empty())
            stack_.push_back(scene);
        else
            stack_.back() = scene;
    } else if (op == "push") {
        stack_.push_back(scene);
    } else if (op == "pop") {
        if (!stack_.empty()) stack_.pop_back();
    }
    if (!scene.empty() && std::find(visited_.begin(), visited_.end(), scene) == visited_.end())
        visited_.push_back(scene);
}

const std::vector<std::string>& SceneWatch::stack(std::size_t depth) {
    // A replace of the whole stack reads like a replace of its top; the depth tells them apart.
    if (stack_.size() > depth)
        stack_.erase(stack_.begin(), stack_.end() - static_cast<long>(depth));
    return stack_;
}

void Invariants::frame(Session& s) {
    engine::Director& d = s.director();
    transitionFrames_ = d.inTransition() ? transitionFrames_ + 1 : 0;
    LevelScene* level = levelLayer(d.runningScene());
    const auto tick = [level](LockClock& c, bool held) {
        if (!level || !held || c.scene != level) {
            c.scene = level;
            c.heldFrames = level && held ? 1 : 0;
        } else {
            ++c.heldFrames;
        }
    };
    tick(panel_, level && level->panelLocked());
    tick(activity_, level && level->activityLocked());
}

std::optional<std::string> Invariants::check(Session& s) {
    engine::Director& d = s.director();
    engine::Scene* running = d.runningScene();
    if (!running) return "the director has no running scene";
    const std::vector<std::string>& stack = scenes_.stack(d.stackDepth());
    if (d.stackDepth() > 2 ||
        (d.stackDepth() == 2 &&
         (stack.size() != 2 || stack[0] != "Engagement" || stack[1] != "MiniGame"))) {
        std::string names;
        for (const std::string& n : stack) names += (names.empty() ? "" : " under ") + n;
        return "scene stack of depth " + std::to_string(d.stackDepth()) +
               " that nothing pops: " + names;
    }
    if (transitionFrames_ > kTransitionLimit)
        return "a scene transition has run for " + seconds(transitionFrames_);
    const std::string name(running->className());
    if (panel_.heldFrames > kPanelLockLimit)
        return name + "'s panel lock has been held for " + seconds(panel_.heldFrames);
    if (auto limit = activityLimit(name); limit && activity_.heldFrames > *limit)
        return name + "'s activity lock has been held for " + seconds(activity_.heldFrames);
    return std::nullopt;
}

void Invariants::relaunched() {
    scenes_.reset();
    panel_ = {};
    activity_ = {};
    transitionFrames_ = 0;
}

}  // namespace cli::monkey
