#pragma once
// The scene director: the running scene and the scene stack, transitions, the frame step
// and input dispatch.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/ref.h"

namespace engine {

class Node;
class Scene;
class Renderer;
class Trace;
class TextureCache;

class Director {
  public:
    Director(TextureCache& textures, Trace* trace);
    ~Director();
    // Releases every scene; the engine calls it while its services still exist.
    void shutdown();

    // ---- scenes ----
    void runWithScene(const RefPtr<Scene>& scene);
    // Replaces the scene on top of the stack. With a fade the incoming scene runs from the
    // start of the fade; the outgoing one is drawn for its first half and released at its end.
    void replaceScene(const RefPtr<Scene>& scene, float fadeSeconds = 0);
    // Replaces the whole stack: every scene below the running one is released too.
    void replaceAllScenes(const RefPtr<Scene>& scene, float fadeSeconds = 0);
    // The running scene pauses under the pushed one until it is popped back.
    void pushScene(const RefPtr<Scene>& scene, float fadeSeconds = 0);
    void popScene();
    Scene* runningScene() const;
    std::size_t stackDepth() const { return stack_.size(); }
    bool inTransition() const { return fade_.active; }
    // Ends the app: the host stops at the end of the frame.
    void end();
    bool hasEnded() const { return ended_; }

    // ---- view ----
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    Size designSize() const { return design_; }
    void setDesignSize(Size s) {
        if (!(design_ == s)) damage();
        design_ = s;
    }
    Size windowSize() const { return window_; }
    void setWindowSize(Size s) { window_ = s; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void purgeCachedData();

    // ---- frame ----
    // One frame of `dt` seconds: actions, updates, timers, then the fade. Nothing happens
    // while the frame loop is stopped.
    void step(double dt);
    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }
    void draw(Renderer& r);
    // Something that draws has changed since the last draw: a node's place, look, order or
    // children, a scene, a fade under way, particles at work, a render target drawn into. While
    // it is false a window may leave the last frame on screen instead of drawing the same again.
    bool needsDraw() const { return damaged_ || fade_.active; }
    // Whatever changes what the next frame shows calls it; draw() starts afresh.
    void damage() { damaged_ = true; }

    // ---- input (design coordinates) ----
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    void keyUp(int keyCode);

    // Registry of running nodes with actions, timers or updates (used by Node).
    void registerNode(Node* n);
    void unregisterNode(Node* n);

  private:
    void switchTo(const RefPtr<Scene>& incoming, float fade, bool keepOutgoing);
    void retire(const RefPtr<Scene>& s);
    void releaseRetired();
    void traceScene(const char* op, Scene* s, float fade);
    void collectTouchListeners(Node* n,
                               std::vector<std::pair<RefPtr<Node>, RefPtr<TouchListener>>>& out);
    void collectKeyListeners(Node* n,
                             std::vector<std::pair<RefPtr<Node>, RefPtr<KeyListener>>>& out);

    TextureCache& textures_;
    Trace* trace_;
    std::vector<RefPtr<Scene>> stack_;
    std::vector<RefPtr<Scene>> retired_;
    struct Fade {
        bool active = false;
        double duration = 0;
        double elapsed = 0;
        RefPtr<Scene> outgoing;  // drawn during the first half
        bool releaseOutgoing = false;
    } fade_;
    Size design_{768, 1024};
    Size window_{768, 1024};
    double interval_ = 1.0 / 60;
    bool stats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool damaged_ = true;  // the first frame draws
    double time_ = 0;
    std::uint64_t frame_ = 0;
    int depth_ = 0;  // nesting of step/dispatch, so retired scenes go only at the outermost end

    std::vector<Node*> registry_;
    std::size_t registryLive_ = 0;
    std::vector<RefPtr<Node>> stepping_;  // spare storage for step's list of nodes

    struct Claim {
        int id;
        WeakPtr<Node> node;
        RefPtr<TouchListener> listener;
    };
    std::vector<Claim> claims_;
};

// The current engine's director; null when there is none, or while the engine takes it down.
Director* currentDirector();

}  // namespace engine
