// One frame's update of 1,000 nodes, each running a repeat-forever sequence of a move and a
// scale.

#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/layer.h"

using namespace engine;

static void BM_FrameUpdate1000Nodes(benchmark::State& state) {
    Engine e("", {});
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < 1000; ++i) {
        RefPtr<Node> n = Node::create();
        n->setPosition(float(i % 768), float(i % 1024));
        scene->addChild(n);
        // One cycle lasts 0.5 + 0.3 + 0.5 + 0.3 = 1.6 s, or 96 steps of 1/60 s. It ends where it
        // began, since the moves of +10 and -10 cancel and the scale returns to 1, so nodes don't
        // drift however long the benchmark runs.
        n->runAction(act::repeatForever(act::sequence(
            {act::moveBy(0.5, {10, 0}), act::scaleTo(0.3, 1.2f), act::moveBy(0.5, {-10, 0}),
             act::scaleTo(0.3, 1.0f)})));
    }
    e.director().runWithScene(scene);
    for (auto _ : state) e.step(1.0 / 60);
    state.counters["nodes"] = 1000;
}
BENCHMARK(BM_FrameUpdate1000Nodes)->Unit(benchmark::kMicrosecond);
