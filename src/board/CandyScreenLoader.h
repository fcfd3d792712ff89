#pragma once

#include <string>
#include <vector>

#include "board/CandyScreen.h"

// The short-lived reader of one level's sections: one operation per layer, each writing into
// the board being loaded. Layer texts arrive normalised (no blanks, LF line ends). Sections
// follow the level format's rules: short values and lines, positions off the board and
// unsuitable links or walls are skipped without a word; only what would size memory or
// loops absurdly is refused, through CandyScreen::of_load_error.
class CandyScreenLoader {
public:
    CandyScreenLoader(int rows, int cols, CandyScreen* screen) : ii_rows(rows), ii_cols(cols), screen(screen) {}

    int ii_rows;
    int ii_cols;
    // The board being loaded; not owned.
    CandyScreen* screen;

    // ---- Position-bound layers (CandyScreenLoaderLayers.cpp).
    void load_s_map(std::string text);
    void load_s_map_top_half(std::string text);
    void load_s_jelly(std::string text);
    void load_s_new(std::string text);
    void load_s_from(std::string text);
    void load_s_exit(std::string text);
    void load_s_bar(std::string text);
    void load_s_road(std::string text);
    void load_s_covering(std::string text);

    // ---- Symbols, second colours and map tiles (CandyScreenLoaderSymbols.cpp).

    // Replaces `layer` with the map file's layer `name`, converted to level syntax, when the
    // map file has one.
    void parse_tmx_standard1(std::string& layer, const std::string& name, const std::string& map);
    void load_d_symbol(std::string text);
    void load_d_color2(std::string text);

    // ---- Piece contents and obstacles (CandyScreenLoaderContents.cpp).
    void load_d_tool(std::string text);
    // Moves of the timer bombs placed by the tool layer.
    void load_d_bomb_timer(std::string text);
    void load_d_lock(std::string text);
    void load_d_oil(std::string text);
    void load_d_coin(std::string text);
    void load_d_wind(std::string text);
    void load_d_stone_0_color(std::string text);
    void load_d_firefly(std::string text);
    void load_d_mushroom(std::string text);
    void load_d_hardstone(std::string text);
    void load_d_hard_move_stone(std::string text);
    void load_d_havechocolate(std::string text);
    void load_d_havetool(std::string text);
    void load_d_haveobstacle(std::string text);
    void load_d_collect(std::string text);
    void load_s_lotus(std::string text);
    void load_d_bigstone(std::string text);
    // Gives a timer bomb left without moves one move, so that it does not end the level at
    // once; logs the cell.
    void of_check_bomb_timers();

    // ---- New-cell queues (CandyScreenLoaderQueues.cpp).

    // Fills one queue matrix from the text of the queue key `key`.
    void of_load_data_new(std::string text, CandyScreen::Queues& queues, const std::string& key);
    // Expands the REPEAT forms of one line in place. False, with the reason, for a line that
    // is refused: an unclosed form, a count above 1000 or a line growing past 65,536
    // characters.
    static bool of_load_data_new_replace_repeat(std::string& line, std::string* why = nullptr);
    // The queue code of one token; draws its colour from rand() whether it uses it or not.
    int of_decode_new_token(const std::string& token) const;

    // ---- Tutorial (CandyScreenLoaderTutorial.cpp).
    void load_help_screen(std::string text);
    void load_help_points(std::string text);

private:
    // Direct one-character layers: each cell's number into one field.
    void load_direct(const std::string& text, const std::string& separator, int CandyCell::*field);
    // Shared shape of the firefly, mushroom, hard-stone and lotus layers.
    void load_stone_layer(const std::string& text, int stone_type, int low, int high, bool firefly);
    CandyCell& cell(int row, int col) { return *screen->cells[row][col]; }
    bool inside(long long row, long long col) const {
        return row >= 0 && col >= 0 && row < ii_rows && col < ii_cols;
    }
};
