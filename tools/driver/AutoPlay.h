#pragma once

#include "board/CellPoint.h"

class PlayRunner;
class CandyScreen;

// The automatic player's choice among the taps the runner accepts now (so within a tutorial's
// allowed cells): the first combination in scan order (row 0 first, column 0 first), else the
// largest group (the first of equal ones), else the first lone special piece. (-1, -1, 0) when
// no tap is accepted.
CellPoint auto_pick_tap(const PlayRunner& runner, const CandyScreen& board);
