#pragma once
// Particle emitters loaded from particle files (the XML property lists of Particle Designer).
//
// Particles are free: each keeps the emitter's world transform of the moment it was born, so
// an emitter carried by a moving tool leaves a trail instead of dragging its particles along.
// Variances draw from the engine's effect random stream, never the game's, so the same seed
// gives the same particles and particles never change what the game deals.

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

// What a particle file says. Colours are 0..1, angles degrees, sizes and distances design
// units, times seconds.
struct ParticleConfig {
    enum class Mode { Gravity, Radial };

    int maxParticles = 0;
    float duration = -1;  // -1: emits until stopped
    Mode mode = Mode::Gravity;
    float angle = 0, angleVariance = 0;  // 0 = right, 90 = up
    float lifespan = 0, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;  // -1: the particle keeps its start size
    Vec2 sourceVariance;
    float startColor[4] = {0, 0, 0, 0}, startColorVariance[4] = {0, 0, 0, 0};
    float finishColor[4] = {0, 0, 0, 0}, finishColorVariance[4] = {0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;  // clockwise, as nodes turn
    float rotationEnd = 0, rotationEndVariance = 0;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    // Radial mode: particles circle the point they were born at, from maxRadius to minRadius.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    BlendFunc blend;
    std::string textureFileName;
};

// Reads a particle file's text. False, with `error` set to one line, when the text is not a
// property list, a number is not finite, or the file could emit nothing sensible.
bool parseParticleConfig(const std::string& text, ParticleConfig* out, std::string* error);

class ParticleSystem : public Node {
  public:
    // A missing or broken file gives an emitter that emits nothing (one warning line on stderr).
    static RefPtr<ParticleSystem> create(const std::string& file);
    static RefPtr<ParticleSystem> create(const ParticleConfig& config, const std::string& name);
    std::string_view typeName() const override { return "Particles"; }

    const std::string& file() const { return file_; }
    const ParticleConfig& config() const { return config_; }
    // False for an emitter whose file could not be used.
    bool isLoaded() const { return loaded_; }

    // Seconds of emission counted from the start (-1: forever); overrides the file's.
    void setDuration(float seconds) { config_.duration = seconds; }
    float duration() const { return config_.duration; }
    // Still emitting. Particles already out live on after it turns false.
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Drops every particle and starts emitting again from the beginning.
    void resetSystem();
    // Where each live particle is now, in world coordinates, oldest first.
    std::vector<Vec2> particlePositions() const;

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& r, const Affine& parentWorld, float parentOpacity) override;

    // Use create(); `loaded` false makes an emitter that emits nothing.
    ParticleSystem(std::string file, const ParticleConfig& config, bool loaded);

  private:
    struct Particle {
        Affine born;  // the emitter's world transform at birth
        Vec2 origin;  // where it was born, in the emitter's space
        Vec2 offset;  // from `origin`
        Vec2 velocity;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;  // radial mode
        float color[4], deltaColor[4];
        float size, deltaSize;
        float rotation, deltaRotation;
        float life;
    };

    void emit(const Affine& world);
    void step(Particle& p, float dt) const;

    std::string file_;
    ParticleConfig config_;
    bool loaded_;
    RefPtr<Texture> texture_;
    BlendFunc drawBlend_;
    std::vector<Particle> particles_;
    bool active_;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    bool reported_ = false;
};

}  // namespace engine
