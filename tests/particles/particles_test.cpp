// Particle emitters driven frame by frame on the fixed 1/60 s clock, from particle files written
// in the same property-list form as the asset pack's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/particles.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Made on first use and shared by the tests in the process; the process id keeps runs side by side
// out of each other's files. The white 8 x 8 spark.png has to be there because each file written
// by writeParticles names it as its texture.
const fs::path& assetDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("velorine-particles-" + std::to_string(getpid()));
        fs::create_directories(d);
        Image img{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
        writePng((d / "spark.png").string(), img);
        return d;
    }();
    return dir;
}

// A burst file as the pack generator writes one, with some keys changed.
void writeParticles(const std::string& name, const std::map<std::string, std::string>& change) {
    // By default a burst of half a second: up to 20 particles thrown in all directions (90 plus or
    // minus 180 degrees), each living 0.3 to 0.5 s, with no gravity.
    std::map<std::string, std::string> keys = {
        {"maxParticles", "20"},
        {"duration", "0.5"},
        {"emitterType", "0"},
        {"angle", "90"},
        {"angleVariance", "180"},
        {"speed", "120"},
        {"speedVariance", "30"},
        {"gravityx", "0"},
        {"gravityy", "0"},
        {"radialAcceleration", "0"},
        {"radialAccelVariance", "0"},
        {"tangentialAcceleration", "0"},
        {"tangentialAccelVariance", "0"},
        {"particleLifespan", "0.4"},
        {"particleLifespanVariance", "0.1"},
        {"startParticleSize", "24"},
        {"startParticleSizeVariance", "4"},
        {"finishParticleSize", "8"},
        {"finishParticleSizeVariance", "0"},
        {"sourcePositionVariancex", "10"},
        {"sourcePositionVariancey", "10"},
        {"rotationStart", "0"},
        {"rotationStartVariance", "0"},
        {"rotationEnd", "0"},
        {"rotationEndVariance", "0"},
        {"maxRadius", "0"},
        {"maxRadiusVariance", "0"},
        {"minRadius", "0"},
        {"rotatePerSecond", "0"},
        {"rotatePerSecondVariance", "0"},
        {"blendFuncSource", "770"},
        {"blendFuncDestination", "1"},
    };
    // Adds sixteen keys, such as startColorRed = 1 and startColorVarianceRed = 0: opaque white
    // from birth to death, so a quad's alpha comes from the emitter's opacity alone.
    for (const char* when : {"start", "finish"})
        for (const char* ch : {"Red", "Green", "Blue", "Alpha"}) {
            keys[std::string(when) + "Color" + ch] = "1";
            keys[std::string(when) + "ColorVariance" + ch] = "0";
        }
    // Comes after the defaults and the colours, so a test can replace any of them. Opening the
    // file below empties an older one of the same name.
    for (const auto& [k, v] : change) keys[k] = v;
    std::ofstream out(assetDir() / name);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) {
        if (v.empty()) continue;  // leave the key out
        // The dot decides the type: "0.5" is written as a real, "20" and "-1" as integers.
        const char* type = v.find('.') == std::string::npos ? "integer" : "real";
        out << "  <key>" << k << "</key>\n  <" << type << ">" << v << "</" << type << ">\n";
    }
    out << "  <key>textureFileName</key>\n  <string>spark.png</string>\n</dict>\n</plist>\n";
}

// Keeps the events in order. The name is copied into a string, since the view passed in need not
// stay valid after the call.
struct Recorder : Trace {
    struct Event {
        std::string ev;
        std::vector<TraceField> fields;
    };
    std::vector<Event> events;
    void record(std::string_view ev, std::vector<TraceField> fields) override {
        events.push_back({std::string(ev), std::move(fields)});
    }
};

// Records the quads instead of drawing them. quads[i] and blends[i] belong to the same call, and
// both lists grow from draw to draw until a test clears them.
struct Quads : NullRenderer {
    std::vector<Quad> quads;
    std::vector<BlendFunc> blends;
    void drawQuad(Texture*, const Quad& q, BlendFunc b, ColorMask) override {
        quads.push_back(q);
        blends.push_back(b);
    }
};

class Emitters : public ::testing::Test {
  protected:
    explicit Emitters(std::uint32_t seed = 1) { open(seed); }
    // Can be called again for a fresh engine with another seed. The old scene and layer are let go
    // before their engine, and the new scene is running by the time a test adds an emitter. The
    // trace is not emptied.
    void open(std::uint32_t seed) {
        scene = nullptr;
        layer = nullptr;
        engine.reset();
        Backends b;
        b.renderer = std::make_unique<Quads>();
        engine = std::make_unique<Engine>(assetDir().string(), std::move(b), &trace, seed);
        scene = Scene::create();
        layer = make<Layer>();
        scene->addChild(layer);
        engine->director().runWithScene(scene);
    }
    ~Emitters() override {
        scene = nullptr;
        layer = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(1.0 / 60);
    }
    // The position is set before the emitter joins the layer, because in a running scene it
    // reports its place at that moment, and only once.
    RefPtr<ParticleSystem> add(const std::string& file, Vec2 at = {384, 512}, int z = 0) {
        RefPtr<ParticleSystem> p = ParticleSystem::create(file);
        p->setPosition(at);
        layer->addChild(p, z);
        return p;
    }
    // The cast holds because open() gives each engine a Quads as its renderer.
    Quads& renderer() { return static_cast<Quads&>(engine->renderer()); }

    // Declared before the engine, which keeps a pointer to it, and so destroyed after it.
    Recorder trace;
    std::unique_ptr<Engine> engine;
    RefPtr<Scene> scene;
    RefPtr<Layer> layer;
};

TEST_F(Emitters, BurstStopsEmittingAfterItsDurationAndItsParticlesDie) {
    writeParticles("burst.plist", {});
    RefPtr<ParticleSystem> p = add("burst.plist");
    EXPECT_EQ(p->typeName(), "Particles");
    EXPECT_EQ(p->file(), "burst.plist");
    std::size_t most = 0;
    // The duration of 0.5 s is 30 frames: the emitter is still active after 29 of them and stops
    // on the next. The peak is taken after each frame, as a count above the limit might last only
    // one.
    for (int f = 1; f <= 29; ++f) {
        frames(1);
        most = std::max(most, p->particleCount());
        ASSERT_TRUE(p->isActive()) << "frame " << f;
    }
    EXPECT_GT(most, 10u);
    EXPECT_LE(most, 20u);  // never more than maxParticles
    frames(1);             // 0.5 s
    EXPECT_FALSE(p->isActive());
    const std::size_t left = p->particleCount();
    EXPECT_GT(left, 0u);
    frames(1);
    EXPECT_LE(p->particleCount(), left);  // no newcomers
    // A life is at most 0.4 + 0.1 = 0.5 s, or 30 frames, and the last particle was born by frame
    // 30. By frame 61 none can be left.
    frames(30);                           // the longest life is 0.5 s
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(Emitters, DurationSetInCodeOverridesTheFiles) {
    // The file says endless, longer and shorter in turn. Each time 0.3 s set in code must win: 18
    // frames, so active after 17 and stopped after one more.
    for (const char* fileDuration : {"-1", "2.0", "0.1"}) {
        SCOPED_TRACE(fileDuration);
        writeParticles("timed.plist", {{"duration", fileDuration}});
        RefPtr<ParticleSystem> p = ParticleSystem::create("timed.plist");
        p->setDuration(0.3f);
        layer->addChild(p);
        frames(17);
        EXPECT_TRUE(p->isActive());
        frames(1);
        EXPECT_FALSE(p->isActive());
        p->removeFromParent();
    }
    writeParticles("stream.plist", {{"duration", "-1"}});
    RefPtr<ParticleSystem> stream = add("stream.plist");
    // Five seconds, ten times the default duration; -1 means that the emitter doesn't stop by
    // itself.
    frames(300);
    EXPECT_TRUE(stream->isActive());
    EXPECT_GT(stream->particleCount(), 0u);
}

TEST_F(Emitters, MissingOrBrokenFilesGiveAnEmptyEmitterAndOneWarning) {
    // A null text means that the file isn't written at all. The others are cut short, have no
    // dictionary, hold a number that is no number or too large, lack a lifespan or name an unknown
    // blend factor. All must end alike: one warning and an emitter that does nothing.
    const std::pair<const char*, const char*> files[] = {
        {"missing.plist", nullptr},
        {"not-xml.plist", "<plist><dict><key>maxParticles</key><real>20"},
        {"no-dict.plist", "<?xml version=\"1.0\"?><array/>"},
        {"nan.plist",
         "<plist><dict><key>maxParticles</key><real>nan</real>"
         "<key>particleLifespan</key><real>1</real></dict></plist>"},
        {"word.plist",
         "<plist><dict><key>maxParticles</key><integer>twenty</integer></dict></plist>"},
        {"no-life.plist",
         "<plist><dict><key>maxParticles</key><integer>20</integer></dict></plist>"},
        {"huge.plist",
         "<plist><dict><key>maxParticles</key><real>1e300</real>"
         "<key>particleLifespan</key><real>1</real></dict></plist>"},
        // Finite as a double, infinite as the float it is used as.
        {"float-overflow.plist",
         "<plist><dict><key>maxParticles</key><integer>5</integer><key>particleLifespan</key>"
         "<real>1</real><key>startColorRed</key><real>1e300</real>"
         "<key>startColorVarianceRed</key><real>1e300</real></dict></plist>"},
        {"blend.plist",
         "<plist><dict><key>maxParticles</key><integer>5</integer><key>particleLifespan</key>"
         "<real>1</real><key>blendFuncSource</key><integer>12345</integer></dict></plist>"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        if (text) std::ofstream(assetDir() / name) << text;
        ::testing::internal::CaptureStderr();
        // Loading, a second of frames and a draw all happen while stderr is caught, so a warning
        // repeated each frame would break the count of one line below.
        RefPtr<ParticleSystem> p = add(name);
        frames(60);
        engine->director().draw(renderer());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(p->isLoaded());
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->particleCount(), 0u);
        // The warning has to name the file, so that someone reading the log can find it.
        EXPECT_NE(err.find(name), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        p->removeFromParent();
    }
    // Checked once after the loop, as the recorded quads pile up over all the files.
    EXPECT_TRUE(renderer().quads.empty());
}

TEST_F(Emitters, AFileIsWarnedAboutOnceHoweverOftenItIsAskedFor) {
    ::testing::internal::CaptureStderr();
    // Three separate emitters ask for the same name. The exact text below holds one message, so
    // the second and third must stay silent.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(add("never-there.plist")->isLoaded());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "warning: particle file \"never-there.plist\": missing\n");
}

TEST_F(Emitters, FileTextInAWarningIsEscapedOnItsOneLine) {
    // 1e999 is too large even for a double, which brings up the message that quotes the key. A raw
    // line break in that key would split the warning in two, and the escape byte could change a
    // terminal's colours, so both must come out as plain text.
    std::ofstream(assetDir() / "escape.plist")
        << "<plist><dict><key>bad\nkey\x1b[31m</key><real>1e999</real></dict></plist>";
    ::testing::internal::CaptureStderr();
    RefPtr<ParticleSystem> p = add("escape.plist");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "warning: particle file \"escape.plist\": broken: \"bad\\x0akey\\x1b[31m\" is not "
              "a finite number\n");
}

TEST_F(Emitters, EachEmitterReportsItsWorldPlaceOnceWhenItEntersTheScene) {
    writeParticles("burst.plist", {});
    // The place reported is the one in the world, after the layer's scale: 300 lies 212 below the
    // centre line, 212 * 0.8 = 169.6, so y becomes 342.4. x is not scaled and stays 200.
    layer->setScaleY(0.8f);  // squeezed towards y = 512, as levels are
    RefPtr<ParticleSystem> p = add("burst.plist", {200, 300}, 100);
    ASSERT_EQ(trace.events.size(), 2u);  // the scene's run, then the emitter
    const Recorder::Event& e = trace.events[1];
    EXPECT_EQ(e.ev, "particle");
    ASSERT_EQ(e.fields.size(), 4u);
    EXPECT_EQ(std::get<std::string>(e.fields[0].value), "burst.plist");
    // The fields are the file, x, y and the z order, in this order.
    EXPECT_FLOAT_EQ(std::get<float>(e.fields[1].value), 200);
    EXPECT_FLOAT_EQ(std::get<float>(e.fields[2].value), 512 + (300 - 512) * 0.8f);
    EXPECT_EQ(std::get<std::int64_t>(e.fields[3].value), 100);

    // Taken out and put back, the same emitter must not be reported a second time.
    p->removeFromParent(false);
    layer->addChild(p, 100);
    EXPECT_EQ(trace.events.size(), 2u);

    // Made while its scene is being built: reported when the scene starts.
    RefPtr<Scene> next = Scene::create();
    ::testing::internal::CaptureStderr();
    // The file is missing on purpose and its warning is thrown away. An emitter without a usable
    // file is still reported below.
    RefPtr<ParticleSystem> q = ParticleSystem::create("missing.plist");
    ::testing::internal::GetCapturedStderr();
    q->setPosition(65, 880);
    next->addChild(q, 100);
    // Joining a scene that isn't running reports nothing yet; replaceScene then brings two events,
    // the emitter's being the last.
    EXPECT_EQ(trace.events.size(), 2u);
    engine->director().replaceScene(next);
    ASSERT_EQ(trace.events.size(), 4u);
    EXPECT_EQ(trace.events[3].ev, "particle");
    EXPECT_FLOAT_EQ(std::get<float>(trace.events[3].fields[2].value), 880);
}

class Seeded : public Emitters {
  public:
    // Starts over with a new engine, so nothing from an earlier call carries over, and leaves that
    // engine in place for the test to look at. After 20 frames, a third of a second, the burst is
    // still sending out particles.
    std::vector<Vec2> positions(std::uint32_t seed) {
        open(seed);
        writeParticles("burst.plist", {});
        RefPtr<ParticleSystem> p = add("burst.plist");
        frames(20);
        return p->particlePositions();
    }
};

TEST_F(Seeded, SameSeedSameParticlesAndTheGameStreamIsUntouched) {
    const std::vector<Vec2> a = positions(7);
    ASSERT_FALSE(a.empty());
    // Has to come before positions() is called again, since it looks at the engine left by the
    // first call. Its next number must be the first one a new generator with seed 7 gives, which
    // holds only if the particles drew their numbers from elsewhere.
    EXPECT_EQ(engine->random().uniformInt(0, 1 << 30), Random(7).uniformInt(0, 1 << 30));
    // Compared exactly, without a tolerance: one random number drawn more or less, or in another
    // order, would show.
    EXPECT_EQ(positions(7), a);
    EXPECT_NE(positions(8), a);
}

TEST_F(Emitters, ParticlesMoveAsTheFileSaysAndStayWhereTheyWereBorn) {
    // No randomness: every variance 0.
    const std::map<std::string, std::string> still = {
        {"angleVariance", "0"},
        {"speedVariance", "0"},
        {"particleLifespanVariance", "0"},
        {"startParticleSizeVariance", "0"},
        {"sourcePositionVariancex", "0"},
        {"sourcePositionVariancey", "0"},
        {"duration", "-1"},
        {"particleLifespan", "2.0"},
        {"maxParticles", "200"}};  // one particle a frame from the first
    // insert leaves a key that is already there alone, so what a test passes in wins over the
    // fixed values.
    auto with = [&](std::map<std::string, std::string> more) {
        for (const auto& kv : still) more.insert(kv);
        return more;
    };
    const Vec2 at{384, 512};

    // Falls under gravity: half g t² after a second (to within the frame steps).
    writeParticles("fall.plist", with({{"speed", "0"}, {"gravityy", "-100.0"}}));
    RefPtr<ParticleSystem> fall = add("fall.plist", at);
    // The first particle is born in frame 1 and has then moved for 60 frames, one second. With a
    // life of 2 s it is still there and, being the oldest, at the front.
    frames(61);
    Vec2 first = fall->particlePositions().front();
    EXPECT_NEAR(first.x, 384, 1e-3);
    // Half of 100 times one second squared is 50. Moving in steps of 1/60 s gives 50.8 or 49.2,
    // depending on whether speed or place is updated first; the tolerance allows both.
    EXPECT_NEAR(first.y, 512 - 50, 1.5);
    // Moving the emitter leaves what it already sent out where it is.
    fall->setPosition(100, 100);
    // The emitter is now at x = 100; a particle tied to it would have jumped along by 284.
    frames(1);
    EXPECT_NEAR(fall->particlePositions().front().x, 384, 1e-3);

    // A turned emitter sends its particles the turned way: 90° clockwise turns up into right.
    writeParticles("jet.plist", with({{"speed", "100"}}));
    RefPtr<ParticleSystem> jet = add("jet.plist", at);
    // Turned before the first frame, so the first particle already leaves the turned way. The
    // file's angle of 90 points up, and at a speed of 100 it is 100 to the right after a second.
    jet->setRotation(90);
    frames(61);
    first = jet->particlePositions().front();
    EXPECT_NEAR(first.x, 384 + 100, 1.0);
    EXPECT_NEAR(first.y, 512, 1e-2);

    // Radial: from maxRadius in to minRadius over the life, turning about the birth point.
    writeParticles("swirl.plist", with({{"emitterType", "1"},
                                        {"angle", "0"},
                                        {"maxRadius", "100"},
                                        {"minRadius", "0"},
                                        {"rotatePerSecond", "90"}}));
    // One second is half of the 2 s life: the radius has shrunk from 100 to 50, and 90 degrees a
    // second has made a quarter turn.
    RefPtr<ParticleSystem> swirl = add("swirl.plist", at);
    frames(61);
    first = swirl->particlePositions().front();
    EXPECT_NEAR(std::hypot(first.x - 384, first.y - 512), 50, 1.0);
    EXPECT_NEAR(first.x, 384, 1.5);  // a quarter turn from the right: straight up
    EXPECT_NEAR(first.y, 512 + 50, 1.5);
}

TEST_F(Emitters, EachParticleIsOneQuadInTheFilesBlendFadedWithTheEmitter) {
    writeParticles("burst.plist", {});
    RefPtr<ParticleSystem> p = add("burst.plist");
    // About half of 255. The particles themselves are fully opaque, so each quad's alpha should
    // come out near 128.
    p->setOpacity(128);
    frames(10);
    engine->director().draw(renderer());
    // Drawn once after ten frames, so the number of quads is that of the living particles and not
    // a sum over frames.
    ASSERT_EQ(renderer().quads.size(), p->particleCount());
    // Additive (source alpha, one) on premultiplied colour.
    EXPECT_EQ(renderer().blends.front(), (BlendFunc{blend::kOne, blend::kOne}));
    EXPECT_NEAR(renderer().quads.front().color.a, 128, 2);

    // Without clearing, the quads of the first draw would still be there and the check below would
    // fail.
    renderer().quads.clear();
    p->setVisible(false);
    engine->director().draw(renderer());
    EXPECT_TRUE(renderer().quads.empty());
}

TEST_F(Emitters, AbsurdRatesAreBoundedPerFrameAndTooShortLivesLastAFrame) {
    // A hundred thousand particles a frame, each dead before it could be drawn.
    writeParticles("absurd.plist", {{"maxParticles", "100000"},
                                    {"particleLifespan", "1e-30"},
                                    {"particleLifespanVariance", "0"},
                                    {"duration", "-1"}});
    RefPtr<ParticleSystem> p = add("absurd.plist");
    // The file is odd but valid: it has to load, and the limits apply while it runs.
    ASSERT_TRUE(p->isLoaded());
    std::size_t most = 0;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        most = std::max(most, p->particleCount());
        // A life of 1e-30 s is over within any step. Finding particles after each frame shows that
        // they are kept long enough to be drawn.
        ASSERT_GT(p->particleCount(), 0u) << "frame " << f;  // each is drawn once
    }
    // Far below the hundred thousand asked for, which bounds the time and memory one file can
    // take.
    EXPECT_LE(most, 256u);
    engine->director().draw(renderer());
    EXPECT_EQ(renderer().quads.size(), p->particleCount());
}

}  // namespace
