#pragma once

#include <string>

class CandyScreen;

// The board as readable text: a header, the pieces top row first, then one grid or list for
// every other layer that holds anything. When the level text is given, the header also says
// why a tutorial does not run.
std::string board_text(const CandyScreen& screen, const std::string& level = "");

// The key to the characters of board_text.
std::string board_legend();
