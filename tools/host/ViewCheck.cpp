/*
 * Compares the drawn board with the model and prints it as text. view_breach walks the cells of
 * g->screen beside the panel's per-cell tables and returns at the first disagreement, while
 * piece_grid and cell_lines turn the same tables into text. All three read the global g, so it and
 * its screen must exist before a call. view_breach checks the shape of the tables first because
 * its later indexing relies on it; the two printers instead test each position against
 * candy_sprites.
 */
#include "ViewCheck.h"

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "NodeText.h"
#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "platform/Skeleton.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "state/CandyManager.h"

namespace {
std::string at(int r, int c) { return "cell " + std::to_string(r) + "," + std::to_string(c); }

// Rows are separate vectors, so the length of each one is compared as well as their number.
// view_breach indexes the tables without further tests once this holds for all eight.
template <class T>
bool shaped(const PanelGame::Table<T>& table, int rows, int cols) {
    if (table.size() != static_cast<std::size_t>(rows)) return false;
    for (const auto& row : table) {
        if (row.size() != static_cast<std::size_t>(cols)) return false;
    }
    return true;
}

// The frame a cell's piece shows, "" for none; the cell is copied so that the check changes
// nothing.
std::string shown_frame(const CandyCell& cell) {
    CandyCell copy = cell;
    // A cell with a negative symbol is not asked for a face and goes on to of_symbol_frame with an
    // empty skin.
    const std::string skin = copy.symbol >= 0 ? copy.of_get_spine_symbol_face() : std::string();
    std::string frame = PanelGame::of_symbol_frame(copy, skin);
    // A frame name that the sprite sheets do not hold counts as no piece, so view_breach then
    // expects the cell to have no sprite.
    if (!frame.empty() && plat::SpriteFrameCache::shared().find(frame) == nullptr) frame.clear();
    return frame;
}

// "" when the entry and its wish agree and the entry lies in its layer.
std::string layer_breach(const plat::Node* node, bool wanted, const plat::Node* layer, const char* what, int r,
                         int c) {
    // Presence is compared before the parent: a missing jelly reads "cell 2,3: no jelly", an
    // unwanted one "cell 2,3: a stale jelly entry".
    if ((node != nullptr) != wanted) {
        return at(r, c) + (wanted ? ": no " : ": a stale ") + what + (wanted ? "" : " entry");
    }
    if (node != nullptr && node->parent() != layer) return at(r, c) + ": its " + what + " is not in its layer";
    return {};
}

// Short codes of piece frames: fixed names, then stems followed by a number.
std::string code_of(const std::string& frame) {
    // Whole names are looked up before the stems, since a stem could claim them: "stone1_none.png"
    // would otherwise come out as "s1_none" instead of "s-".
    static const std::map<std::string, std::string> names = {
        {"row_tool.png", "R"},      {"col_tool.png", "C"},     {"target_bomb.png", "B"},   {"bird0.png", "F"},
        {"same.png", "S"},          {"wheel.png", "W"},        {"stone1_none.png", "s-"},  {"stone_oil.png", "so"},
        {"batch_back_128.png", "#"}, {"move_stone_bug.png", "x"}, {"bottle_empty.png", "b-"},
    };
    if (auto it = names.find(frame); it != names.end()) return it->second;
    // The first matching stem wins, so a longer stem must stand before a shorter one that begins
    // it. "stone_color3.png" gives "k3" here; with "stone" first it would give "s_color3".
    static const std::pair<const char*, const char*> stems[] = {
        {"stone_color", "k"}, {"hard_move_stone", "V"}, {"move_stone", "v"}, {"hardstone", "h"},
        {"mushroom", "m"},    {"lotus", "o"},           {"stone", "s"},      {"egg", "e"},
        {"luck", "l"},        {"bottle", "b"},          {"f", ""},
    };
    // Cuts the four characters of an extension such as ".png"; a name of four characters or fewer
    // stays whole.
    const std::string base = frame.size() > 4 ? frame.substr(0, frame.size() - 4) : frame;
    for (const auto& [stem, code] : stems) {
        const std::string s = stem;
        // The stem must be a prefix with something after it: "egg2.png" gives "e2", but "egg.png"
        // matches nothing and ends as "?". The stem "f" has an empty code, so "f12.png" shows as
        // plain "12".
        if (base.rfind(s, 0) == 0 && base.size() > s.size()) return code + base.substr(s.size());
    }
    return "?";
}

std::string describe_child(const plat::Node& child) {
    // A skeleton is told by its skin and current animation, as in "name(skin animation loop)", and
    // returns here, so its own children are not listed.
    if (const auto* skeleton = dynamic_cast<const plat::Skeleton*>(&child)) {
        std::string text = child.name() + "(" + (skeleton->skin().empty() ? "no skin" : skeleton->skin());
        if (const auto* entry = skeleton->current()) text += " " + entry->animation + (entry->loop ? " loop" : "");
        return text + ")";
    }
    std::string text = node_line(child);
    // Drops everything from the first " a" of the node's line onwards; where there is none, find
    // returns npos and the whole line stays.
    text = text.substr(0, text.find(" a"));
    if (!child.name().empty() && text.rfind("node", 0) != 0) text = child.name() + "=" + text;
    // Children follow in braces through recursion, so a nested tree reads like "a{b c{d}}".
    if (!child.children().empty()) {
        text += "{";
        for (std::size_t i = 0; i < child.children().size(); ++i) {
            text += (i == 0 ? "" : " ") + describe_child(*child.children()[i]);
        }
        text += "}";
    }
    return text;
}

// The row is tested before it is used as an index, and the short circuit keeps a missing row from
// being read. Only candy_sprites is measured, so cell_lines relies on the other tables having the
// same shape.
bool in_tables(const PanelGame& panel, int r, int c) {
    return r >= 0 && c >= 0 && static_cast<std::size_t>(r) < panel.candy_sprites.size() &&
           static_cast<std::size_t>(c) < panel.candy_sprites[static_cast<std::size_t>(r)].size();
}

// Takes the result of a dynamic_cast: a node that is not a sprite arrives as null and gives an
// empty name.
std::string frame_of(const plat::Sprite* sprite) { return sprite != nullptr ? sprite->frame_name() : std::string(); }
}  // namespace

std::string view_breach(const PanelGame& panel) {
    const CandyScreen& screen = *g->screen;
    const int rows = screen.ii_rows;
    const int cols = screen.ii_cols;
    if (!shaped(panel.candy_sprites, rows, cols) || !shaped(panel.jelly_sprites, rows, cols) ||
        !shaped(panel.lock_sprites, rows, cols) || !shaped(panel.oil_sprites, rows, cols) ||
        !shaped(panel.wind_sprites, rows, cols) || !shaped(panel.wind_spin_sprites, rows, cols) ||
        !shaped(panel.covering_nodes, rows, cols) || !shaped(panel.bigstone_nodes, rows, cols)) {
        return "a per-cell table is not " + std::to_string(rows) + " x " + std::to_string(cols);
    }
    // Gathers the piece sprites of every cell, playable or not, for the search for leftover
    // sprites after the loops.
    std::set<const plat::Node*> pieces;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto R = static_cast<std::size_t>(r);
            const auto C = static_cast<std::size_t>(c);
            const CandyCell* cell = screen.cells[R][C];
            const SpriteCandy* piece = panel.candy_sprites[R][C];
            if (piece != nullptr) pieces.insert(piece);
            // A null cell or one with another map_state skips the comparison with the model and
            // gets only the layer test at the end of the loop body.
            const bool playable = cell != nullptr && cell->map_state == 1;
            const plat::Node* clip = panel.layer_symbol_clip;
            const plat::Node* top = panel.layer_effect_top;
            std::string breach;
            if (playable) {
                const std::string frame = shown_frame(*cell);
                // True when exactly one side has a piece: a frame without a sprite, or a sprite
                // without a frame.
                if (frame.empty() != (piece == nullptr)) {
                    return at(r, c) + (piece == nullptr ? ": shows " + frame + " without a piece sprite"
                                                         : ": a piece sprite " + piece->str_picture +
                                                               " where the cell shows none");
                }
                if (piece != nullptr) {
                    // The added 0.5 moves from the cell's edge to its middle: with a cell size of
                    // 80, column 2 has its centre at 200.
                    const plat::Pt centre{(static_cast<float>(c) + 0.5f) * panel.cell_height,
                                          (static_cast<float>(r) + 0.5f) * panel.cell_width};
                    if (piece->ii_kind != cell->symbol) {
                        return at(r, c) + ": piece kind " + std::to_string(piece->ii_kind) + ", cell kind " +
                               std::to_string(cell->symbol);
                    }
                    if (piece->parent() != clip) return at(r, c) + ": its piece sprite is not in the piece layer";
                    // Positions are floats, so each axis may differ by up to 0.001 before the
                    // sprite counts as off centre.
                    if (std::fabs(piece->x() - centre.x) > 1e-3f || std::fabs(piece->y() - centre.y) > 1e-3f) {
                        return at(r, c) + ": its piece sprite is off the cell's centre";
                    }
                }
                // A covering node is expected on the anchor cell alone, so the other covered cells
                // do not ask for one. The same goes for big stones, whose type must also lie in 1
                // to 8.
                const bool covering = cell->ib_covered == 1 && cell->ib_covering_anchor == 1;
                const bool bigstone = cell->symbol == SYMBOL_STONE && cell->stone_type == STONE_BIG &&
                                      cell->bigstone_type >= 1 && cell->bigstone_type <= 8 &&
                                      cell->ib_bigstone_anchor == 1;
                // All seven texts are built before the loop looks at them, and their order decides
                // which breach is reported when a cell has several. A wind_state of 2 asks for
                // both the wind and the spinning wind entry. For the covering and big-stone nodes
                // only absence is reported; an entry the cell does not call for passes here.
                for (const std::string& b :
                     {layer_breach(panel.jelly_sprites[R][C], cell->jelly > 0, top, "jelly", r, c),
                      layer_breach(panel.lock_sprites[R][C], cell->lock_level > 0, clip, "lock", r, c),
                      layer_breach(panel.oil_sprites[R][C], cell->oil_level > 0, clip, "oil", r, c),
                      layer_breach(panel.wind_sprites[R][C], cell->wind_state > 0, clip, "wind", r, c),
                      layer_breach(panel.wind_spin_sprites[R][C], cell->wind_state == 2, clip, "spinning wind", r, c),
                      covering && panel.covering_nodes[R][C] == nullptr ? at(r, c) + ": no covering node" : "",
                      bigstone && panel.bigstone_nodes[R][C] == nullptr ? at(r, c) + ": no big-stone node" : ""}) {
                    if (!b.empty()) return b;
                }
            }
            // Entries that exist lie in their layers, on every cell.
            const std::pair<const plat::Node*, const plat::Node*> entries[] = {
                {piece, clip},
                {panel.jelly_sprites[R][C], top},
                {panel.lock_sprites[R][C], clip},
                {panel.oil_sprites[R][C], clip},
                {panel.wind_sprites[R][C], clip},
                {panel.wind_spin_sprites[R][C], clip},
                {panel.covering_nodes[R][C], top},
                {panel.bigstone_nodes[R][C], clip},
            };
            // This is the only layer test for covering and big-stone nodes, and for any entry on a
            // cell that is not playable.
            for (const auto& [node, layer] : entries) {
                if (node != nullptr && node->parent() != layer) return at(r, c) + ": a table entry outside its layer";
            }
        }
    }
    // Runs after the loops because it needs the complete set of pieces. Other children are passed
    // over, since locks, oil, wind and big stones share this layer with the pieces.
    for (const plat::Node* child : panel.layer_symbol_clip->children()) {
        if (dynamic_cast<const SpriteCandy*>(child) != nullptr && pieces.count(child) == 0) {
            return "a piece sprite " + dynamic_cast<const SpriteCandy*>(child)->str_picture + " at " +
                   std::to_string(child->x()) + "," + std::to_string(child->y()) + " left in the piece layer";
        }
    }
    return {};
}

std::string piece_grid(const PanelGame& panel, bool legend) {
    const CandyScreen& screen = *g->screen;
    std::map<std::string, std::string> used;
    std::string out;
    // Row 0 has the lowest y in view_breach's centres, so counting down prints the highest row
    // first.
    for (int r = screen.ii_rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < screen.ii_cols; ++c) {
            const CandyCell* cell = screen.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const SpriteCandy* piece = in_tables(panel, r, c) ? panel.candy_sprites[static_cast<std::size_t>(r)]
                                                                                    [static_cast<std::size_t>(c)]
                                                               : nullptr;
            std::string code = cell == nullptr || cell->map_state != 1 ? "" : ".";
            if (piece != nullptr) {
                code = code_of(piece->str_picture);
                // Each code appears once in the legend, in sorted order; where several frames
                // share a code, the last one visited is kept.
                used[code] = piece->str_picture;
            }
            // Codes are padded on the left to three characters so that the columns line up: "h2"
            // becomes " h2". A longer code is not cut and pushes the rest of its row to the right.
            line += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    if (legend) {
        for (const auto& [code, frame] : used) out += "  " + code + " = " + frame + "\n";
    }
    return out;
}

std::string cell_lines(const PanelGame& panel) {
    const CandyScreen& screen = *g->screen;
    std::string out;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            if (!in_tables(panel, r, c)) continue;
            const auto R = static_cast<std::size_t>(r);
            const auto C = static_cast<std::size_t>(c);
            std::string line;
            if (const SpriteCandy* piece = panel.candy_sprites[R][C]) {
                line += " " + piece->str_picture;
                for (const plat::Node* child : piece->children()) {
                    // An empty combine_flag_node has nothing to show and would only lengthen the
                    // line.
                    if (child->name() == "combine_flag_node" && child->children().empty()) continue;
                    line += " " + describe_child(*child);
                }
            }
            const std::pair<const char*, const plat::Node*> layers[] = {
                {"jelly", panel.jelly_sprites[R][C]}, {"lock", panel.lock_sprites[R][C]},
                {"oil", panel.oil_sprites[R][C]},     {"wind", panel.wind_sprites[R][C]},
                {"spin", panel.wind_spin_sprites[R][C]}, {"covering", panel.covering_nodes[R][C]},
                {"bigstone", panel.bigstone_nodes[R][C]},
            };
            for (const auto& [name, node] : layers) {
                if (node == nullptr) continue;
                const std::string frame = frame_of(dynamic_cast<const plat::Sprite*>(node));
                // An entry that is not a sprite, or has no frame name, is shown by its layer name
                // alone.
                line += std::string(" | ") + name + (frame.empty() ? "" : " " + frame);
            }
            // A cell with neither a piece nor a layer entry gets no line. One with both reads like
            // "3,4: f2.png | lock x.png", where the first number is the row.
            if (!line.empty()) out += std::to_string(r) + "," + std::to_string(c) + ":" + line + "\n";
        }
    }
    return out;
}
