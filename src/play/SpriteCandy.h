#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CellPoint.h"
#include "platform/Pt.h"
#include "platform/Sprite.h"

namespace plat {
class Action;
}

class PanelGame;

// The sprite of one board piece, a child of the board's piece layer, kept in the board panel's
// piece table. It falls along a path of cells (landing bounce, the goods skeleton's
// animations, a landing sound), slides to a point and jumps to a point, and shows through its
// flags when those movements are over; the play loop polls them.
//
// Every movement runs tagged `move_tag` and replaces the running one. A movement's end calls
// never run once it is replaced, so starting one clears the flags of the other kind (a fall or
// slide clears ib_jumping, a jump clears ib_falling and ib_moving): a cut-off movement leaves
// no flag set for good. Replacing a movement of the same kind leaves its flags set until the
// new one ends.
class SpriteCandy : public plat::Sprite {
public:
    static constexpr int move_tag = 10000;
    // The scale pulse of a slide.
    static constexpr int pulse_tag = 10018;
    // Fall speeds in board units a second: during play and once the goals are reached.
    static constexpr float fall_speed = 685.7143f;
    static constexpr float won_fall_speed = 754.28577f;
    // A jump's length in seconds.
    static constexpr double jump_seconds = 0.5;

    // The cells of the current fall, from where the piece is to where it lands.
    std::vector<CellPoint> down_path;
    // The spawner cell a new piece enters at; -1 when cleared.
    std::int32_t ii_path_row = -1;
    std::int32_t ii_path_col = -1;
    // For a new piece, how many rows above its spawner it starts; 0 for pieces on the board.
    std::int32_t ii_hidden_rows = 0;
    // A fall or slide is running; ib_falling clears first, then ib_moving.
    bool ib_falling = false;
    bool ib_moving = false;
    bool ib_jumping = false;
    // The sprite frame the piece was made from.
    std::string str_picture;
    // SymbolKind of the piece; -1 at creation.
    std::int64_t ii_kind = -1;
    // Not owned: cell size, piece scale and the won flag.
    PanelGame* panel_game = nullptr;

    // A made sprite (in the release pool) of a frame of the loaded sheets, bound to the panel;
    // null, with a log line and the frame listed missing, when no such frame is loaded.
    static SpriteCandy* createWithSpriteFrameName(const std::string& frame, PanelGame* panel);

    // Empties the path, clears the spawner cell and hidden rows, and lowers the three flags.
    void of_clear_down_info();
    // Falls along down_path; nothing for a path of fewer than two points. short_fall: no piece
    // of the current fill moves more than one cell. Returns 0.1, which callers ignore.
    float do_down_path(bool short_fall);
    // Slides to a point of the piece layer in `duration` seconds with a scale pulse. Returns 1.
    int do_move(PanelGame* panel, float duration, plat::Pt target);
    // The slide through `first` to `second`, keeping the scale the pulse ends on. Returns 1.
    int do_move_without_exchange(PanelGame* panel, float duration, plat::Pt first, plat::Pt second);
    // Moves to a point in 0.5 s at the piece scale; `value` is not used. Returns 1.
    int do_jump(plat::Pt target, float value);
    // Goods: animation "f" + kind + "_" + name on the child skeleton "spine_bear".
    void of_play_bear_animation(const std::string& name, bool loop);
    // One of the two landing sounds, picked by rand().
    void of_play_land();

    // End calls of the movements.
    void down_end();
    void down_end_2();
    void jump_end();

protected:
    ~SpriteCandy() override = default;

private:
    bool is_goods() const { return ii_kind == 12 || ii_kind == 13; }
    // The centre of cell (row, col) in the piece layer.
    plat::Pt centre(const CellPoint& cell) const;
    // Starts the fall or slide `sequence` tagged move_tag in place of the running movement.
    void run_movement(plat::Action* sequence);
    // A slide: its move steps then the end calls, with the scale pulse of `duration` each way.
    void run_slide(PanelGame* panel, float duration, std::vector<plat::Action*> steps);
};
