/*
 * Simulates and draws one emitter's particles. A config, parsed from a file or handed in, goes to
 * the constructor, which activates a loaded emitter and schedules update; a failed load gives an
 * inert one. An update ages and moves the living, drops the dead, then has emit add births at a
 * steady rate, and visit turns the survivors into textured quads. The particle list, emission
 * counter and active flag tie these together: stopping ends births only, and update unschedules
 * itself once the last particle is gone, so a restart goes through resetSystem.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/actions.h"
#include "engine/asset_file.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/printable.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A particle lives at least a frame: one born to die sooner is drawn once all the same.
constexpr float kShortestLife = 1.0f / 60;
// Births per emitter per frame at most; the pack's busiest stream needs three.
constexpr int kMaxBirthsPerFrame = 256;

// NaN comes out as 0, so no colour can reach the conversion to a byte undefined.
float clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
}

float effect() {
    return Engine::current().random().effectMinus1To1();
}

std::uint8_t channel(float v) {
    // Adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, while 1 gives 255.5, cut to
    // 255, so the byte cannot overflow.
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    const std::string path = Engine::exists() ? Engine::current().assetPath(file) : file;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const auto unusable = [&](const std::string& why) {
        if (!Engine::exists() || Engine::current().firstReport("particles:" + file))
            warnAsset("particle file", file, why);
        // Failure still yields an object: with loaded false it is neither active nor scheduled,
        // and resetSystem leaves it that way.
        return make<ParticleSystem>(file, ParticleConfig{}, false);
    };
    if (!readAssetFile(path, AssetKind::Particles, &bytes, &error)) return unusable(error);
    ParticleConfig config;
    if (!parseParticleConfig(std::string(bytes.begin(), bytes.end()), &config, &error))
        return unusable("broken: " + error);
    return make<ParticleSystem>(file, config, true);
}

// The config is taken as it is. The checks in parseParticleConfig, such as a positive lifespan
// when maxParticles is above 0, do not run here and are the caller's to keep.
RefPtr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config,
                                              const std::string& name) {
    return make<ParticleSystem>(name, config, true);
}

ParticleSystem::ParticleSystem(std::string file, const ParticleConfig& config, bool loaded)
    : file_(std::move(file)), config_(config), loaded_(loaded), active_(loaded) {
    if (loaded_ && !config_.textureFileName.empty() && Engine::exists())
        texture_ = Engine::current().textures().get(config_.textureFileName);
    // Colour reaches the renderer premultiplied, so a source-alpha factor would apply alpha
    // twice; one is what the file means.
    drawBlend_ = config_.blend;
    if (drawBlend_.src == blend::kSrcAlpha) drawBlend_.src = blend::kOne;
    if (loaded_) scheduleUpdate();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (reported_) return;
    // Only now are the emitter's place in the scene and its z-order settled.
    reported_ = true;
    if (!Engine::exists() || !Engine::current().trace()) return;
    const Vec2 w = parent() ? parent()->convertToWorldSpace(position()) : position();
    Engine::current().trace()->record(
        "particle", {{"file", file_}, {"x", w.x}, {"y", w.y}, {"z", localZOrder()}});
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

void ParticleSystem::resetSystem() {
    // The old particles must be reported before the list is emptied; afterwards nothing tells that
    // they were on screen.
    if (!particles_.empty()) damage();
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = loaded_;
    if (loaded_) scheduleUpdate();
}

// Start values are base plus variance times a random draw; rates are (end - start) / life, so size
// 10 shrinking to 4 over 2 seconds changes by -3 a second.
void ParticleSystem::emit(const Affine& world) {
    const ParticleConfig& c = config_;
    Particle p{};
    p.life = c.lifespan + c.lifespanVariance * effect();
    // Variance can push the life to zero or below. Such a birth adds no particle, yet update still
    // charges its interval.
    if (!(p.life > 0)) return;
    p.life = std::max(p.life, kShortestLife);
    // The transform is kept from birth, so a moving emitter leaves its earlier particles where
    // they were.
    p.born = world;
    p.origin = {c.sourceVariance.x * effect(), c.sourceVariance.y * effect()};

    float end[4];
    for (int i = 0; i < 4; ++i) {
        p.color[i] = clamp01(c.startColor[i] + c.startColorVariance[i] * effect());
        end[i] = clamp01(c.finishColor[i] + c.finishColorVariance[i] * effect());
        p.deltaColor[i] = (end[i] - p.color[i]) / p.life;
    }
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * effect());
    // A finish size of exactly -1 means "keep the start size", which makes deltaSize 0.
    const float endSize = c.finishSize == -1
                              ? p.size
                              : std::max(0.0f, c.finishSize + c.finishSizeVariance * effect());
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = c.rotationStart + c.rotationStartVariance * effect();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * effect();
    p.deltaRotation = (endRotation - p.rotation) / p.life;

    const float angle = (c.angle + c.angleVariance * effect()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = c.speed + c.speedVariance * effect();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVariance * effect();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * effect();
    } else {
        p.angle = angle;
        p.radius = c.maxRadius + c.maxRadiusVariance * effect();
        p.deltaRadius = (c.minRadius - p.radius) / p.life;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * effect();
        // Newborns are not stepped until the next update, so their place on the circle must be set
        // here for the first drawing.
        p.offset = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        Vec2 radial;
        const float len = std::hypot(p.offset.x, p.offset.y);
        // At zero offset there is no outward direction, and dividing by the length would give
        // infinity.
        if (len > 0) radial = p.offset * (1.0f / len);
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel =
            config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes first and the offset uses the new value; swapping the two lines would
        // alter every path.
        p.velocity = p.velocity + accel * dt;
        p.offset = p.offset + p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * kDegToRad * dt;
        p.radius += p.deltaRadius * dt;
        p.offset = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    for (int i = 0; i < 4; ++i) p.color[i] += p.deltaColor[i] * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    // Particles on screen move, and the last ones' going is a change too.
    if (!particles_.empty()) damage();
    // Age first, so that room freed by the dead goes to this frame's newborns, which start
    // where they are born.
    for (Particle& p : particles_) {
        p.life -= dt;
        if (p.life > 0) step(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return !(p.life > 0); });

    if (active_) {
        const std::size_t max = static_cast<std::size_t>(config_.maxParticles);
        if (max > 0) {
            // Seconds between births: a lifespan of 2 with 100 particles gives 0.02. At 1/60 s a
            // frame, the first frame reaches 0.0167 and bears none; the second reaches 0.0333,
            // bears one and carries 0.0133 over.
            const double interval = config_.lifespan / config_.maxParticles;
            // No time is saved up while the emitter is full, or freed places would be refilled in
            // a burst.
            if (particles_.size() < max) emitCounter_ += dt;
            const Affine world = nodeToWorldTransform();
            int births = 0;
            while (particles_.size() < max && emitCounter_ >= interval) {
                // The cap also ends the loop when the interval is zero or emit keeps adding
                // nothing.
                if (births++ == kMaxBirthsPerFrame) {
                    emitCounter_ = 0;  // what is over the cap is not owed to later frames
                    break;
                }
                emit(world);
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // A negative duration never ends. Zero ends after one active update, whose births have
        // already been made.
        if (config_.duration >= 0 && elapsed_ + kTimeEpsilon >= config_.duration) active_ = false;
    }
    if (!particles_.empty()) damage();
    if (!active_ && particles_.empty()) unscheduleUpdate();
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(p.born.apply(p.origin + p.offset));
    return out;
}

// Particles ignore parentWorld, since born already holds their world transform; only the children
// need it.
void ParticleSystem::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
    if (!isVisible()) return;
    const float opacity = parentOpacity * (static_cast<float>(this->opacity()) / 255.0f);
    if (texture_ && opacity > 0) {
        for (const Particle& p : particles_) {
            const float h = p.size / 2;
            const float a = p.rotation * kDegToRad;  // clockwise
            const float cs = std::cos(a), sn = std::sin(a);
            const Vec2 centre = p.origin + p.offset;
            auto corner = [&](float x, float y) {
                // A clockwise turn with y up: at 90 degrees cs is 0 and sn is 1, so the point (0,
                // h) goes to (h, 0).
                return p.born.apply(centre + Vec2{x * cs + y * sn, -x * sn + y * cs});
            };
            Quad q;
            q.pos[0] = corner(-h, -h);
            q.pos[1] = corner(h, -h);
            q.pos[2] = corner(-h, h);
            q.pos[3] = corner(h, h);
            q.uv[0] = {0, 1};  // v = 0 is the picture's top row
            q.uv[1] = {1, 1};
            q.uv[2] = {0, 0};
            q.uv[3] = {1, 0};
            q.color = {channel(p.color[0]), channel(p.color[1]), channel(p.color[2]),
                       channel(p.color[3] * opacity)};
            r.drawQuad(texture_.get(), q, drawBlend_, ColorMask{});
        }
    }
    // Children of an emitter are drawn like any node's.
    Node::visit(r, parentWorld, parentOpacity);
}

}  // namespace engine
