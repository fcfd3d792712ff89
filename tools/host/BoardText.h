#pragma once

#include <string>

class CandyScreen;

// The board as readable text: a header, the pieces top row first, then one grid or list for
// every other layer that holds anything. When the level text is given, the header also says
// why a tutorial does not run.
std::string board_text(const CandyScreen& screen, const std::string& level = "");

// The key to the characters of board_text.
std::string board_legend();

// ---- Clear marks of the current pass.

// The clear records as a grid, top row first, rows numbered: each marked cell shows its first
// reason (1 to 9, A to F for 10 to 15, ? beyond) followed by '+' when it holds several;
// '.' is an unmarked cell, blank an unmarked cell that is not playable.
std::string marks_text(const CandyScreen& screen);

// ---- The grids a move changes.

// The pieces and every layer grid of board_text, without its header and the lists of what
// stays put (spawners, links, exits, walls and the like).
std::string board_grids(const CandyScreen& screen);
