#pragma once
// The rub-to-reveal cover: an off-screen picture of the untreated scene laid over what the
// player is to uncover, and a brush stamped into it that wipes its alpha away where the finger
// passes. Progress is told by invisible check points, cleared when the probe's box passes over
// them. Each level gives its own brush, probe, check points and how many must be cleared.

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/render_target.h"
#include "engine/sprite.h"

struct CoverSettings {
    std::string brushPicture = "Back_brush.png";
    float brushScale = 2;
    std::string probePicture = "CloseNormal.png";
    float probeScale = 1.2f;
    std::string checkPicture = "CloseNormal.png";
    float checkScale = 1;
    std::vector<engine::Vec2> checkPoints;  // in the parent's space
    int needed = 0;                         // cleared check points that finish the rub
};

class CoverTarget {
  public:
    static constexpr int kWidth = 768;
    static constexpr int kHeight = 1024;
    static constexpr int kZ = 3;
    static constexpr int kHidden = -100;  // below the opaque background: never seen

    // Adds to `parent`: the empty cover at `at` (the screen's middle), then brush, probe and
    // check points out of sight.
    void build(engine::Node* parent, engine::Vec2 at, const CoverSettings& settings);

    engine::RenderTarget* target() const { return target_; }
    engine::Sprite* brush() const { return brush_; }
    engine::Sprite* probe() const { return probe_; }
    const std::vector<engine::Sprite*>& checkPoints() const { return checks_; }

    // Paints the cover opaque black and then the nodes over it, in order: the untreated look.
    void fill(std::initializer_list<engine::Node*> nodes);
    void fill(std::span<engine::Node* const> nodes);
    // One brush stamp where the brush stands.
    void stamp();
    // A finger moved from `prev` to `cur` (the parent's space). Further than one unit: the
    // brush and the probe go the leftover fraction plus one unit from `prev` towards `cur`,
    // and a stamp is due there; so the brush trails the finger by one move.
    bool brushTo(engine::Vec2 prev, engine::Vec2 cur);
    // Clears the check points under the probe; how many it cleared now.
    int clearUnderProbe();
    // Check points under the probe, cleared or not.
    int underProbe() const;
    bool probeOver(const engine::Node* n) const;

    int cleared() const { return cleared_; }
    bool done() const { return cleared_ >= needed_; }
    // Every check point back, the count to 0.
    void resetCheckPoints();

  private:
    engine::RenderTarget* target_ = nullptr;
    engine::Sprite* brush_ = nullptr;
    engine::Sprite* probe_ = nullptr;
    std::vector<engine::Sprite*> checks_;
    int needed_ = 0;
    int cleared_ = 0;
};
