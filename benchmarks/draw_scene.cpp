// One frame drawn through the director over the game's real scene graphs (the busiest screens
// of the coffee date, the spa and the dress-up, built by the game's own scenes from the pack)
// and over a synthetic tree of 3,000 nested sprites. Each screen is drawn twice over:
//   Engine: a renderer that only counts quads, so the time is the engine's own (visiting,
//           transforms, sorting, quads);
//   Gl:     the headless GL renderer, waiting with glFinish, so the time is the whole frame.
// The GL time is the difference. "allocs" counts C++ allocations per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/GameApp.h"
#include "app/LevelTable.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "engine/headless_gl.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

// These are the program's own allocation functions, so malloc and free are the right pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// Counts what it is given and draws nothing.
class CountingRenderer final : public NullRenderer {
  public:
    void drawQuad(Texture*, const Quad&, BlendFunc, ColorMask) override { ++quads; }
    std::uint64_t quads = 0;
};

// 30 groups of 10 rows of 9 sprites, a third of each level below its parent.
RefPtr<Scene> nestedScene() {
    RefPtr<Scene> scene = Scene::create();
    int n = 0;
    for (int g = 0; g < 30; ++g) {
        RefPtr<Node> group = Node::create();
        group->setPosition(float(g * 25), float(g * 30));
        group->setRotation(float(g));
        scene->addChild(group, g % 3 - 1);
        for (int r = 0; r < 10; ++r) {
            RefPtr<Node> row = Node::create();
            row->setPosition(0, float(r * 8));
            row->setScale(0.9f);
            group->addChild(row, r % 3 - 1);
            for (int s = 0; s < 9; ++s, ++n) {
                RefPtr<Sprite> sprite = Sprite::create("UI_VidBtn.png");
                sprite->setPosition(float(s * 20), 0);
                sprite->setOpacity(static_cast<std::uint8_t>(128 + n % 128));
                row->addChild(sprite, s % 3 - 1);
            }
        }
    }
    return scene;
}

struct Screen {
    const char* name;
    int level;  // 0: the synthetic tree
};
// The coffee date, the spa, the boy's spa, the dress-up.
constexpr Screen kScreens[] = {
    {"Datting", 2}, {"SpaView", 7}, {"SpaViewBoy", 8}, {"DressUp", 11}, {"Nested3000", 0}};

// The game launched on the pack with `renderer`, showing the screen after its entrance.
class Stage {
  public:
    Stage(const Screen& screen, std::unique_ptr<Renderer> renderer) {
        resetGlobalsForNewProcess();
        Backends b;
        b.renderer = std::move(renderer);
        engine_ = std::make_unique<Engine>(VELORINE_ASSET_DIR, std::move(b));
        velorine::nativeInit().applicationDidFinishLaunching();
        Director& d = engine_->director();
        d.replaceAllScenes(screen.level ? buildLevelScene(screen.level) : nestedScene(), 0);
        for (int i = 0; i < 180; ++i) engine_->step(1.0 / 60);
    }
    ~Stage() {
        engine_.reset();
        resetGlobalsForNewProcess();
    }
    Director& director() { return engine_->director(); }
    Renderer& renderer() { return engine_->renderer(); }

  private:
    std::unique_ptr<Engine> engine_;
};

void countFrames(benchmark::State& state, std::uint64_t allocs, std::size_t nodes) {
    state.counters["allocs"] =
        benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["nodes"] = double(nodes);
}

std::size_t countNodes(Node* n) {
    std::size_t c = 1;
    for (const auto& k : n->children()) c += countNodes(k.get());
    return c;
}

void BM_DrawEngine(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    auto counting = std::make_unique<CountingRenderer>();
    CountingRenderer* quads = counting.get();
    Stage stage(screen, std::move(counting));
    stage.director().draw(stage.renderer());
    quads->quads = 0;
    const std::uint64_t before = allocations.load();
    for (auto _ : state) stage.director().draw(stage.renderer());
    countFrames(state, allocations.load() - before, countNodes(stage.director().runningScene()));
    state.counters["quads"] = double(quads->quads) / double(state.iterations());
}
BENCHMARK(BM_DrawEngine)->DenseRange(0, std::size(kScreens) - 1)->Unit(benchmark::kMicrosecond);

void BM_DrawGl(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(768, 1024);
    if (!gl) return state.SkipWithError("no headless GL context");
    Stage stage(screen, gl->createRenderer());
    // The first frame decodes and uploads the pictures.
    stage.director().draw(stage.renderer());
    gl->finish();
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        stage.director().draw(stage.renderer());
        gl->finish();
    }
    countFrames(state, allocations.load() - before, countNodes(stage.director().runningScene()));
    state.counters["drawcalls"] = double(stage.renderer().drawCalls());
}
BENCHMARK(BM_DrawGl)
    ->DenseRange(0, std::size(kScreens) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
