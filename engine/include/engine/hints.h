#pragma once
// The hints overlay: outlines over the running scene of what a player can do there now, and
// how much of the current step is left. Each scene answers for itself (HintSource), from the
// same tests its touch handlers make; hosts draw the answer on request; it changes nothing in
// the game.

#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

enum class Hint : std::uint8_t {
    Tap,   // a button, tool or item that answers a tap
    Drop,  // where a dragged tool or item lands
    Rub,   // a spot that rubbing with the tool in hand still has to clear
};

struct HintTarget {
    Hint kind = Hint::Tap;
    Node* node = nullptr;
    bool live = false;  // a tap, drop or rub there acts now
    // A drop place's tool, when it is not in hand yet: the place counts only while a finger
    // can reach the tool.
    Node* from = nullptr;
};

// How much of the step under way is left: a share of a bar, or a row of pips for a count.
struct HintProgress {
    int left = 0;
    int total = 0;
    bool pips = false;
    bool operator==(const HintProgress&) const = default;
};

// A scene's answer: every target it knows, live or not, and its progress.
class HintList {
  public:
    void add(Hint kind, Node* n, bool live, Node* from = nullptr) {
        if (n) targets_.push_back({kind, n, live, from});
    }
    void tap(Node* n, bool live) { add(Hint::Tap, n, live); }
    // Live while the tool is in hand (no `from`), or while `from`, the tool, can be taken.
    void drop(Node* n, bool live, Node* from = nullptr) { add(Hint::Drop, n, live, from); }
    void rub(Node* n, bool live) { add(Hint::Rub, n, live); }
    // A pop-up came on top: nothing listed so far acts; only what follows can.
    void coverAll() {
        for (HintTarget& t : targets_) t.live = false;
    }
    // A step with nothing left shows no progress.
    void progress(int left, int total, bool pips = false) {
        if (total > 0 && left > 0) progress_ = HintProgress{left, total, pips};
    }

    const std::vector<HintTarget>& targets() const { return targets_; }
    const std::optional<HintProgress>& progress() const { return progress_; }

  private:
    std::vector<HintTarget> targets_;
    std::optional<HintProgress> progress_;
};

// A layer that answers the hints query.
class HintSource {
  public:
    virtual ~HintSource() = default;
    virtual void hints(HintList& out) = 0;
};

// The answers of the sources under `root`, in drawing order.
HintList askHints(Node& root);

struct HintShape {
    Hint kind = Hint::Tap;
    Rect box;  // world space, design units
    const Node* node = nullptr;
    bool operator==(const HintShape&) const = default;
};

// The live targets a player could reach: those under shown ancestors (the node itself may
// be hidden: scenes test invisible tap areas and drop places). Nodes scaled to nothing or
// with their middle off the `screen` or out of their scroll view are left out; the others'
// boxes are cut to what is seen of them.
std::vector<HintShape> hintShapes(const HintList& answer, Size screen);
std::vector<HintShape> hintShapes(Node& root, Size screen);

// The whole overlay for the scene under `root`: outlines, each kind in its own colour with a
// dark inner edge that keeps it readable on any picture, and the progress along the top.
void drawHints(Renderer& r, Node& root, Size screen);
void drawHints(Renderer& r, const std::vector<HintShape>& shapes);
void drawHintProgress(Renderer& r, const HintProgress& p, Size screen);

// The outline colour of a kind.
Color hintColour(Hint kind);
// The outline's width and its inner edge's, in design units.
constexpr float kHintLine = 4;
constexpr float kHintEdge = 2;
constexpr Color kHintEdgeColour{20, 20, 28, 255};
// The progress bar or row of pips: its middle's height below the top, its full width and height.
constexpr float kHintProgressFromTop = 40;
constexpr float kHintProgressWidth = 400;
constexpr float kHintProgressHeight = 20;
constexpr Color kHintProgressColour{255, 214, 0, 255};

}  // namespace engine
