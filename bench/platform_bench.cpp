// One tick of a busy scene, and parsing and building a large layout.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/RefCounted.h"
#include "platform/Scene.h"

namespace {
namespace A = plat::action;

// 5,000 nodes in 50 groups, 2,000 of them running endless move and fade actions.
void BM_TickBusyScene(benchmark::State& state) {
    // The director is shared by the whole process, so it is reset before the scene is built and
    // again after the run.
    auto& d = plat::Director::instance();
    d.reset();
    plat::Scene* scene = plat::make<plat::Scene>();
    int moving = 0;
    for (int g = 0; g < 50; ++g) {
        plat::Node* group = plat::make<plat::Node>();
        scene->add_child(group);
        // 99 children and their group make 100 nodes, and 50 groups give the 5,000, the scene
        // itself not counted.
        for (int i = 0; i < 99; ++i) {
            plat::Node* n = plat::make<plat::Node>();
            group->add_child(n, i % 3);
            // Children are taken in creation order: the first 20 groups use up 1,980 of the 2,000,
            // the next group gets 20, and the rest stay still.
            if (moving < 2000) {
                ++moving;
                // The two moves cancel out, so a node does not drift however many iterations run;
                // one cycle lasts 1.3 s.
                n->run_action(A::repeat_forever(A::sequence({A::move_by(0.5, {10, 0}), A::move_by(0.5, {-10, 0}),
                                                             A::fade_to(0.2, 100), A::delay(0.1)})));
            }
        }
    }
    d.run(scene);
    // One tick before the loop keeps the new scene's first tick out of the timing.
    d.tick();
    for (auto _ : state) {
        d.tick();
    }
    state.counters["actions"] = static_cast<double>(d.actions().total());
    d.reset();
}
BENCHMARK(BM_TickBusyScene)->Unit(benchmark::kMicrosecond);

std::string big_layout(int nodes) {
    std::string s = "{\"name\": \"big\", \"size\": [480, 800], \"children\": [";
    // Node 500, for example, is a text at [20, 500] with z 3. The comma goes before each node but
    // the first, which keeps the array valid JSON.
    for (int i = 0; i < nodes; ++i) {
        if (i) s += ",\n";
        s += "{\"kind\": \"" + std::string(i % 3 == 0 ? "button" : i % 3 == 1 ? "sprite" : "text") +
             "\", \"name\": \"n" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 480) + ", " +
             std::to_string(i % 800) + "], \"scale\": [1, 1], \"opacity\": 200, \"z\": " + std::to_string(i % 7) +
             ", \"text\": \"label " + std::to_string(i) + "\"}";
    }
    return s + "], \"timeline\": {\"last_frame\": 60, \"fps\": 60}}";
}

void BM_ParseAndBuildLayout(benchmark::State& state) {
    plat::set_log_sink([](const std::string&, const std::string&) {});
    const std::string text = big_layout(1000);
    for (auto _ : state) {
        plat::layout::Description d;
        plat::layout::Error e;
        if (!plat::layout::parse(text, "big.json", d, e)) state.SkipWithError(e.text().c_str());
        plat::Node* root = plat::layout::build(d);
        benchmark::DoNotOptimize(root);
        // Drained inside the timed loop, so what a pass leaves in the pool does not pile up, and
        // releasing it counts towards the time.
        plat::RefCounted::drain_pool_fully();
    }
    plat::set_log_sink({});
}
BENCHMARK(BM_ParseAndBuildLayout)->Unit(benchmark::kMillisecond);
}  // namespace
