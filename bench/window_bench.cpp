// Building the window's draw list of a large running scene: 5,000 nodes, 2,000 of them labels,
// nested 12 deep, each moved, scaled and turned so no transform is trivial.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DrawListBuilder.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

namespace {

void BM_BuildDrawList(benchmark::State& state) {
    auto& d = plat::Director::instance();
    d.reset();
    plat::Scene* scene = plat::make<plat::Scene>();
    std::vector<plat::Node*> nodes{scene};
    // Node i hangs under node (i - 1) / 2: a binary tree whose deepest node is 12 below the scene.
    for (int i = 1; i < 5000; ++i) {
        plat::Node* n = nullptr;
        if (i % 5 < 2) {
            n = plat::Label::create_with_ttf("score " + std::to_string(i), "", 20);
            n->set_content_size({80, 24});
        } else {
            n = plat::Sprite::create("pic/pic_128.png");
            n->set_content_size({20, 20});
        }
        n->set_name("n" + std::to_string(i));
        n->set_position(static_cast<float>(i % 37), static_cast<float>(i % 23));
        n->set_scale(0.99f);
        n->set_rotation(static_cast<float>(i % 7));
        n->set_anchor_point({0.5f, 0.5f});
        nodes[static_cast<std::size_t>((i - 1) / 2)]->add_child(n, i % 3 - 1);
        nodes.push_back(n);
    }
    d.run(scene);
    d.tick();
    window::DrawListBuilder builder;
    window::DrawList list;
    for (auto _ : state) {
        builder.build_running({{480, 800}, true}, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    d.reset();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
