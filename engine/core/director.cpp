#include "engine/director.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/trace.h"

namespace engine {

Director::Director(TextureCache& textures, Trace* trace) : textures_(textures), trace_(trace) {}

Director::~Director() {
    shutdown();
}

void Director::shutdown() {
    // Scenes go first and quietly; their nodes unregister themselves on the way out.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if ((*it)->isRunning()) (*it)->onExit();
    // A replaced scene that is still fading out is off the stack already and would miss its
    // cleanup if it were not added here.
    if (fade_.outgoing && fade_.releaseOutgoing) retired_.push_back(fade_.outgoing);
    fade_ = {};
    for (auto& s : stack_) retired_.push_back(s);
    stack_.clear();
    releaseRetired();
}

// ---- scenes ----

Scene* Director::runningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

void Director::traceScene(const char* op, Scene* s, float fade) {
    if (!trace_) return;
    std::vector<TraceField> f{{"op", op}};
    if (s) f.emplace_back("scene", std::string(s->className()));
    f.emplace_back("fade", static_cast<double>(fade));
    trace_->record("scene", std::move(f));
}

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (!scene || !stack_.empty()) return;
    traceScene("run", scene.get(), 0);
    stack_.push_back(scene);
    damage();
    scene->onEnter();
}

void Director::switchTo(const RefPtr<Scene>& incoming, float fade, bool keepOutgoing) {
    RefPtr<Scene> outgoing = stack_.empty() ? nullptr : stack_.back();
    if (outgoing && outgoing->isRunning()) outgoing->onExit();
    if (!keepOutgoing && outgoing) stack_.pop_back();
    stack_.push_back(incoming);
    claims_.clear();
    damage();
    // A fade still drawing an older scene gives way to the new one.
    if (fade_.active) {
        if (fade_.outgoing && fade_.releaseOutgoing) retire(fade_.outgoing);
        fade_ = {};
    }
    if (fade > 0 && outgoing) {
        fade_.active = true;
        fade_.duration = fade;
        fade_.elapsed = 0;
        fade_.outgoing = outgoing;
        fade_.releaseOutgoing = !keepOutgoing;
    } else if (!keepOutgoing && outgoing) {
        retire(outgoing);
    }
    incoming->onEnter();
}

void Director::replaceScene(const RefPtr<Scene>& scene, float fadeSeconds) {
    if (!scene) return;
    if (stack_.empty()) return runWithScene(scene);
    traceScene("replace", scene.get(), fadeSeconds);
    switchTo(scene, fadeSeconds, false);
}

void Director::replaceAllScenes(const RefPtr<Scene>& scene, float fadeSeconds) {
    if (!scene) return;
    if (stack_.empty()) return runWithScene(scene);
    traceScene("replace", scene.get(), fadeSeconds);
    // Scenes under the running one are paused already; they go now.
    while (stack_.size() > 1) {
        retire(stack_.front());
        stack_.erase(stack_.begin());
    }
    switchTo(scene, fadeSeconds, false);
}

void Director::pushScene(const RefPtr<Scene>& scene, float fadeSeconds) {
    if (!scene) return;
    if (stack_.empty()) return runWithScene(scene);
    traceScene("push", scene.get(), fadeSeconds);
    switchTo(scene, fadeSeconds, true);
}

void Director::popScene() {
    if (stack_.empty()) return;
    if (stack_.size() == 1) return end();
    traceScene("pop", nullptr, 0);
    RefPtr<Scene> top = stack_.back();
    stack_.pop_back();
    if (top->isRunning()) top->onExit();
    if (fade_.active) {
        if (fade_.outgoing && fade_.releaseOutgoing) retire(fade_.outgoing);
        fade_ = {};
    }
    retire(top);
    claims_.clear();
    damage();
    stack_.back()->onEnter();
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    traceScene("end", nullptr, 0);
}

// Outside any step or input call the scene is released right here, so callers must not count on it
// staying for the rest of the frame.
void Director::retire(const RefPtr<Scene>& s) {
    if (s) retired_.push_back(s);
    if (depth_ == 0) releaseRetired();
}

void Director::releaseRetired() {
    while (!retired_.empty()) {
        std::vector<RefPtr<Scene>> batch;
        // Exit and cleanup may retire further scenes. They land in the emptied list, not in the
        // one being walked, and the outer loop picks them up.
        batch.swap(retired_);
        for (auto& s : batch) {
            if (s->isRunning()) s->onExit();
            s->cleanup();
        }
    }
}

void Director::purgeCachedData() {
    textures_.purgeUnused();
}

// ---- frame ----

void Director::registerNode(Node* n) {
    if (n->registryIndex_ >= 0) return;
    n->registryIndex_ = static_cast<std::int64_t>(registry_.size());
    registry_.push_back(n);
    ++registryLive_;
}

void Director::unregisterNode(Node* n) {
    if (n->registryIndex_ < 0) return;
    // The slot is emptied rather than erased, so the indexes of other nodes and a walk under way
    // stay valid; step closes the gap later.
    registry_[static_cast<std::size_t>(n->registryIndex_)] = nullptr;
    n->registryIndex_ = -1;
    --registryLive_;
}

void Director::step(double dt) {
    if (!animating_ || ended_) return;
    ++depth_;
    time_ += dt;
    ++frame_;

    // Most nodes only move tweens along, which cannot touch the registry or any node's life,
    // so they are stepped as they stand until the first one that needs its full step.
    const float fdt = static_cast<float>(dt);
    const std::size_t count = registry_.size();
    Node* const* slots = registry_.data();
    std::size_t quiet = 0;
    for (; quiet < count; ++quiet) {
        // The nodes lie all over the heap: ask for each one, then for its actions, a few turns
        // before it, so that the waits overlap.
        if (quiet + 8 < count) __builtin_prefetch(slots[quiet + 8]);
        if (quiet + 4 < count && slots[quiet + 4]) slots[quiet + 4]->prefetchActions();
        Node* n = slots[quiet];
        if (n && !n->stepQuietly(fdt, frame_)) break;
    }
    // From there, hold every node for the frame: an action may remove its own node or replace
    // the scene. The list's storage is kept from frame to frame (a nested step makes its own).
    std::vector<RefPtr<Node>> snapshot;
    const bool holding = quiet < count;
    if (holding) {
        snapshot.swap(stepping_);
        snapshot.reserve(registryLive_);
        std::size_t first = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Node* n = registry_[i];
            if (!n) continue;
            if (i < quiet) ++first;
            snapshot.emplace_back(n);
        }
        for (std::size_t i = first; i < snapshot.size(); ++i) {
            Node* n = snapshot[i].get();
            if (n->running_ && n->registryIndex_ >= 0) n->stepFrame(fdt, frame_);
        }
        for (auto& n : snapshot)
            if (n->registryIndex_ >= 0 && !n->hasWork()) unregisterNode(n.get());
    }
    // Close the gaps nodes left, in registration order, so the next frame's walk meets none.
    if (registryLive_ < registry_.size()) {
        std::size_t at = 0;
        for (Node* n : registry_)
            if (n) {
                n->registryIndex_ = static_cast<std::int64_t>(at);
                registry_[at++] = n;
            }
        registry_.resize(at);
    }

    if (fade_.active) {
        fade_.elapsed += dt;
        if (fade_.elapsed + kTimeEpsilon >= fade_.duration) {
            if (fade_.outgoing && fade_.releaseOutgoing) retired_.push_back(fade_.outgoing);
            fade_ = {};
            damage();  // the first frame without the veil
        }
    }
    if (holding) {
        snapshot.clear();
        stepping_.swap(snapshot);
    }
    if (--depth_ == 0) releaseRetired();
}

void Director::draw(Renderer& r) {
    // Cleared first: a change made while drawing is drawn by the next frame too.
    damaged_ = false;
    r.beginFrame(design_, Color{0, 0, 0, 255});
    Node* shown = runningScene();
    float overlay = 0;
    if (fade_.active) {
        const double half = fade_.duration / 2;
        if (fade_.elapsed < half && fade_.outgoing) {
            shown = fade_.outgoing.get();
            overlay = static_cast<float>(fade_.elapsed / half);
        } else {
            overlay = static_cast<float>(1.0 - (fade_.elapsed - half) / half);
        }
    }
    if (shown) {
        RefPtr<Node> hold(shown);
        // New pictures are decoded side by side and uploaded before the frame draws them.
        if (r.beginLookAhead()) {
            shown->visit(r, Affine::identity(), 1.0f);
            r.endLookAhead();
        }
        uploadWanted(r);
        shown->visit(r, Affine::identity(), 1.0f);
        // One that came into sight unforeseen (shown again, or let go to keep to the budget)
        // drew nothing: the frame is drawn again with it.
        if (uploadWanted(r)) {
            r.endFrame();
            r.beginFrame(design_, Color{0, 0, 0, 255});
            shown->visit(r, Affine::identity(), 1.0f);
        }
    }
    if (overlay > 0)
        r.drawOverlay(
            Color{0, 0, 0, static_cast<std::uint8_t>(std::clamp(overlay, 0.0f, 1.0f) * 255)});
    r.endFrame();
}

// ---- input ----

void Director::collectTouchListeners(
    Node* n, std::vector<std::pair<RefPtr<Node>, RefPtr<TouchListener>>>& out) {
    // Lists listeners in drawing order: children with negative z, the node itself, then the other
    // children. Callers walk the list backwards and so ask the topmost first.
    const auto& kids = n->sortedChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
        collectTouchListeners(kids[i].get(), out);
    // Reversed here so that, asked top first, one node's listeners keep the order they came in.
    const auto& own = n->touchListeners();
    for (auto it = own.rbegin(); it != own.rend(); ++it) out.emplace_back(RefPtr<Node>(n), *it);
    for (; i < kids.size(); ++i) collectTouchListeners(kids[i].get(), out);
}

void Director::collectKeyListeners(Node* n,
                                   std::vector<std::pair<RefPtr<Node>, RefPtr<KeyListener>>>& out) {
    const auto& kids = n->sortedChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
        collectKeyListeners(kids[i].get(), out);
    const auto& own = n->keyListeners();
    for (auto it = own.rbegin(); it != own.rend(); ++it) out.emplace_back(RefPtr<Node>(n), *it);
    for (; i < kids.size(); ++i) collectKeyListeners(kids[i].get(), out);
}

void Director::touchDown(int id, Vec2 p) {
    std::erase_if(claims_, [id](const Claim& c) { return c.id == id; });
    Scene* scene = runningScene();
    if (!scene || fade_.active || !animating_ || ended_) return;
    ++depth_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<TouchListener>>> ls;
    collectTouchListeners(scene, ls);
    const Touch t{id, p};
    for (auto it = ls.rbegin(); it != ls.rend(); ++it) {
        auto& [node, l] = *it;
        if (!l->enabled || !node->isRunning() || !l->onBegan) continue;
        if (l->onBegan(t)) {
            claims_.push_back({id, WeakPtr<Node>(node.get()), l});
            if (l->swallow) break;
        }
        if (runningScene() != scene) break;  // the touch changed the scene
    }
    if (--depth_ == 0) releaseRetired();
}

void Director::touchMove(int id, Vec2 p) {
    if (fade_.active || !animating_) return;
    ++depth_;
    std::vector<Claim> cs = claims_;
    for (auto& c : cs) {
        if (c.id != id) continue;
        Node* n = c.node.get();
        if (!n || !n->isRunning() || !c.listener->onMoved) continue;
        RefPtr<Node> hold(n);
        c.listener->onMoved(Touch{id, p});
    }
    if (--depth_ == 0) releaseRetired();
}

void Director::touchUp(int id, Vec2 p) {
    std::vector<Claim> cs;
    for (auto& c : claims_)
        if (c.id == id) cs.push_back(c);
    std::erase_if(claims_, [id](const Claim& c) { return c.id == id; });
    if (fade_.active || !animating_) return;
    ++depth_;
    for (auto& c : cs) {
        Node* n = c.node.get();
        if (!n || !n->isRunning() || !c.listener->onEnded) continue;
        RefPtr<Node> hold(n);
        c.listener->onEnded(Touch{id, p});
    }
    if (--depth_ == 0) releaseRetired();
}

void Director::keyUp(int keyCode) {
    Scene* scene = runningScene();
    if (!scene || fade_.active || !animating_ || ended_) return;
    ++depth_;
    std::vector<std::pair<RefPtr<Node>, RefPtr<KeyListener>>> ls;
    collectKeyListeners(scene, ls);
    // Keys are neither claimed nor swallowed: running listeners get them topmost first, until one
    // of them changes the scene.
    for (auto it = ls.rbegin(); it != ls.rend(); ++it) {
        auto& [node, l] = *it;
        if (!node->isRunning() || !l->onKeyReleased) continue;
        l->onKeyReleased(keyCode);
        if (runningScene() != scene) break;
    }
    if (--depth_ == 0) releaseRetired();
}

}  // namespace engine
