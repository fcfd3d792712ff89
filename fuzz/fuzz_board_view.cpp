// The board view on any level: the input up to its first NUL is the level text, the rest the
// map file; its last byte picks the screen (phone, tall phone, tiny, landscape, one pixel). The
// level starts from its texts; when it starts, the level scene builds the board panel on a
// director configured as the host does, runs a few frames and is torn down. After building: the
// view's invariant holds (every per-cell table is rows x cols, ...), and every child of a board
// layer lies within the grid's box widened by two cells. The level's help picture is taken as
// loaded, so that its tutorial overlay is shown and ended as well. Then every cell is redrawn
// twice (at once, then with a delay of 0.4 s) and, 2 s later, the view's invariant holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "driver/LevelBuildProbe.h"
#include "host/PreloadSheets.h"
#include "host/ViewCheck.h"
#include "level/LayerGame.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"

namespace {
bool inside_grid(const plat::Node* layer, const PanelGame& panel, int rows, int cols) {
    if (layer == nullptr) return false;
    const float margin = 2 * panel.cell_width;
    for (const plat::Node* child : layer->children()) {
        const plat::Pt p = child->position();
        if (!(p.x >= -margin && p.x <= cols * panel.cell_width + margin && p.y >= -margin &&
              p.y <= rows * panel.cell_height + margin)) {
            return false;
        }
    }
    return true;
}

CandyManager& manager() {
    static CandyManager* m = [] {
        const std::string& folder = fuzz_scratch("board_view");
        plat::Files::instance().set_writable_dir(folder);
        plat::Files::instance().set_developer_dir(folder);
        if (g == nullptr) g = pub_game = new CandyManager();
        load_preload_sheets();
        load_symbol_skeleton(*g);
        return g;
    }();
    return *m;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CandyManager& m = manager();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string level = input.substr(0, nul);
    const std::string map = nul == std::string::npos ? "" : input.substr(nul + 1);

    static const plat::Extent screens[] = {{480, 800}, {1080, 1920}, {240, 320}, {800, 480}, {1, 1}};
    const plat::Extent visible = screens[size == 0 ? 0 : data[size - 1] % 5];
    plat::Director& director = plat::Director::instance();
    director.configure({visible, visible, std::nullopt});
    m.of_init_app_data();

    // Only the loader's sheets stay from the inputs before; then the help picture, and its name
    // without the folder that the overlay drops.
    plat::SpriteFrameCache& frames = plat::SpriteFrameCache::shared();
    static const std::size_t sheet_frames = frames.size();
    if (frames.size() != sheet_frames) {
        frames.remove_all();
        load_preload_sheets();
    }
    std::string picture = PF::key_format(PF::key(level, "help"), "help_png_begin");
    if (!picture.empty()) frames.add(picture);
    PF::replaceall(picture, "vekt_ui_csb/pic/", "");
    if (!picture.empty()) frames.add(picture);

    std::srand(1);
    if (!LevelBuildProbe::start(m, level, map)) return 0;
    const int rows = m.screen->ii_rows;
    const int cols = m.screen->ii_cols;

    plat::Scene* scene = LayerGame::createScene();
    director.run(scene);
    director.tick();
    LayerGame* layer = scene->children().empty() ? nullptr : scene->children().front()->as<LayerGame>();
    if (layer == nullptr || layer->panel_game == nullptr) __builtin_trap();
    PanelGame& panel = *layer->panel_game;
    if (!view_breach(panel).empty()) __builtin_trap();
    for (const plat::Node* l : {panel.layer_map, panel.layer_road, panel.layer_select, panel.layer_symbol_clip,
                                panel.layer_effect_top, panel.layer_top}) {
        if (!inside_grid(l, panel, rows, cols)) __builtin_trap();
    }
    panel.of_create_help();
    director.run_for(0.1);
    panel.of_help_end();
    director.tick();
    panel.of_help_end();
    director.tick();
    for (const float delay : {0.0f, 0.4f}) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                panel.redraw_delay = delay;
                panel.of_init_symbol_single(r, c);
            }
        }
        panel.redraw_delay = 0;
    }
    director.run_for(2);
    if (!view_breach(panel).empty()) __builtin_trap();
    director.replace(plat::make<plat::Scene>());
    director.tick();
    director.reset();
    return 0;
}
