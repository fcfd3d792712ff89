// host view N [--size WxH] [--seed S] [--tree] [--legend] [--check]: level N started as `host
// level` starts it, on a screen of the given size, and its board view built under the level
// scene: the geometry, each board layer's children, the piece layer as a grid (with --legend the
// frame of each code), each cell's piece children and layers, the developer file of cell
// positions, and with --tree the whole node tree of the scene. With --check the view's invariant
// is checked once no redraw delay is pending; a breach is named and the command exits 1.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostLevel.h"
#include "HostPlay.h"
#include "NodeText.h"
#include "ViewCheck.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "level/LayerGame.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Layer.h"
#include "platform/ParticleBatch.h"
#include "platform/Scene.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {
constexpr const char* usage_text = "N [--size WxH] [--seed S] [--tree] [--legend] [--check]";
// Past every redraw delay of the board's first drawing.
constexpr double settle_seconds = 2;

int usage() {
    std::fprintf(stderr, "usage: host view %s\n", usage_text);
    return 2;
}

// Lists direct children only; deeper nodes appear in the --tree output. A null layer gives a
// single line saying none.
std::string layer_lines(const char* name, const plat::Node* layer) {
    if (layer == nullptr) return std::string(name) + ": none\n";
    std::string out = std::string(name) + " (z " + PF::tostring(layer->local_z_order()) + ", " +
                      PF::tostring(layer->children().size()) + " children):\n";
    for (const plat::Node* child : layer->children()) out += "  " + node_line(*child) + "\n";
    return out;
}

void print_view(const PanelGame& panel, long long n, bool legend) {
    const CandyScreen& screen = *g->screen;
    const plat::Extent visible = plat::Director::instance().visible_size();
    // n counts levels from 1 and stages from 0, so level 5 takes its name from stages[4]. The
    // caller must have checked n against the number of stages.
    std::printf("level %lld: %s, %d x %d, screen %g x %g\n", n,
                host_printable(g->stage->stages[static_cast<std::size_t>(n - 1)].str_name).c_str(), screen.ii_rows,
                screen.ii_cols, visible.width, visible.height);
    std::printf("cell %s, piece scale %s, grid origin %s,%s\n", PF::tostring(panel.cell_width).c_str(),
                PF::tostring(panel.piece_scale_x).c_str(), PF::tostring(panel.board_origin.x).c_str(),
                PF::tostring(panel.board_origin.y).c_str());
    // The content size is unscaled, so the height on screen needs the node's own scale: 1000 at
    // scale 0.8 gives 800.
    const float height = panel.board_node->content_size().height * panel.board_node->scale_y();
    std::printf("board root at %s,%s, scale %s, %s high on screen\n", PF::tostring(panel.board_position.x).c_str(),
                PF::tostring(panel.board_position.y).c_str(), PF::tostring(panel.board_node->scale_x()).c_str(),
                PF::tostring(height).c_str());
    // The clipping node is reached as the parent of layer_symbol_clip, so that layer must already
    // be attached to the tree.
    const plat::Node* clip = panel.layer_symbol_clip->parent();
    std::printf("%s", layer_lines("layer_map", panel.layer_map).c_str());
    std::printf("%s", layer_lines("layer_road", panel.layer_road).c_str());
    std::printf("%s", layer_lines("layer_select", panel.layer_select).c_str());
    std::printf("piece clip: %s\n", node_line(*clip).c_str());
    std::printf("%s", layer_lines("layer_symbol_clip", panel.layer_symbol_clip).c_str());
    std::printf("%s", layer_lines("layer_effect_top", panel.layer_effect_top).c_str());
    std::printf("%s", layer_lines("particle_batch", panel.particle_batch).c_str());
    std::printf("%s", layer_lines("layer_over", panel.layer_over).c_str());
    std::printf("%s", layer_lines("particle_batch_top", panel.particle_batch_top).c_str());
    std::printf("%s", layer_lines("layer_top", panel.layer_top).c_str());
    std::printf("pieces, top row first:\n%s", piece_grid(panel, legend).c_str());
    std::printf("cells:\n%s", cell_lines(panel).c_str());
}

// Returns 2 for arguments it cannot use, and 1 for a level that is not in the set or does not
// start, a scene that was not built, or a breach found by --check.
int run(const std::vector<std::string>& args) {
    long long level = 0;
    long long seed = 1;
    bool level_given = false;
    bool tree = false;
    bool legend = false;
    bool check = false;
    // Without --size the director's present visible size is kept and configured again below.
    plat::Extent size = plat::Director::instance().visible_size();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that takes a value matches only when another argument follows. A trailing
        // --seed therefore falls through to the last branch and is reported as unexpected.
        if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!host_read_seed(args[i + 1], seed)) return 2;
            ++i;
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!host_read_size(args[i + 1], size)) return 2;
            ++i;
        } else if (args[i] == "--tree") {
            tree = true;
        } else if (args[i] == "--legend") {
            legend = true;
        } else if (args[i] == "--check") {
            check = true;
        } else if (!level_given && args[i].rfind("--", 0) != 0) {
            // The first argument without leading dashes is the level; a second one is refused by
            // the branch below.
            if (!host_read_level(args[i], level)) return 2;
            level_given = true;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(args[i]).c_str());
            return usage();
        }
    }
    if (!level_given) return usage();

    // The screen first: the manager's start-up takes its scales from the visible size.
    plat::Director::instance().configure({size, size, std::nullopt});
    // g is read only after this call. A null stage counts as zero levels, so a level of 1 or more
    // is then refused with a message.
    host_level_startup();
    const std::size_t count = g->stage != nullptr ? g->stage->stages.size() : 0;
    // The cast allows the comparison with an unsigned count; a negative level would become a huge
    // number and be refused too.
    if (static_cast<unsigned long long>(level) > count) {
        std::fprintf(stderr, "error: level %lld is not in the level set (%zu levels)\n", level, count);
        return 1;
    }
    // Seeding comes before of_start so that draws from std::rand during the start and afterwards
    // repeat for the same arguments. Seed and level are added, so seed 1 with level 5 and seed 2
    // with level 4 both seed with 6.
    std::srand(static_cast<unsigned>(seed) + static_cast<unsigned>(level));
    // of_start takes the level counted from 0, and any result other than 1 is treated as a failure
    // to start.
    if (g->of_start(static_cast<int>(level - 1)) != 1) {
        std::fprintf(stderr, "error: level %lld did not start (%s)\n", level,
                     host_printable(g->stage->stages[static_cast<std::size_t>(level - 1)].str_name).c_str());
        return 1;
    }

    plat::Scene* scene = LayerGame::createScene();
    plat::Director::instance().run(scene);
    // One tick passes between handing over the scene and reading its panel, so what is printed
    // below is the board after that tick.
    plat::Director::instance().tick();
    // The level layer is looked for as the scene's first child only, so putting another node
    // before it would end in the error below.
    const LayerGame* layer = scene->children().empty() ? nullptr : scene->children().front()->as<LayerGame>();
    if (layer == nullptr || layer->panel_game == nullptr) {
        std::fprintf(stderr, "error: the level scene was not built\n");
        return 1;
    }
    print_view(*layer->panel_game, level, legend);
    // Read after the scene has been built and ticked. An empty result is shown as not written, so
    // an existing but empty file looks the same.
    const std::string developer = PF::read_string(plat::Files::instance().developer_dir(), "map_postion");
    std::printf("developer file map_postion:\n%s", developer.empty() ? "(not written)\n" : developer.c_str());
    if (tree) std::printf("node tree:\n%s", tree_text(*scene).c_str());

    std::string breach;
    if (check) {
        // The check runs after printing, so it judges the board two seconds later than the one
        // printed above. Delays still pending before that could show as false breaches.
        plat::Director::instance().run_for(settle_seconds);
        // breach stays empty when --check is not given, so a view that was not checked does not
        // fail the command.
        breach = view_breach(*layer->panel_game);
        if (breach.empty()) {
            std::printf("view check: holds\n");
        } else {
            std::fprintf(stderr, "error: view check: %s\n", breach.c_str());
        }
    }

    const auto& missing = plat::Director::instance().missing_assets();
    for (const std::string& name : missing) std::fprintf(stderr, "error: missing asset %s\n", host_printable(name).c_str());
    plat::Director::instance().reset();
    return missing.empty() && breach.empty() ? 0 : 1;
}

HostCommand::Registration registration({"view", usage_text, run});
}  // namespace
