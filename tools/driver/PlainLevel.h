#pragma once

#include <string>

// The text of a plain level: every cell playable, random colours 0 to colours - 1 drawn from
// `seed` (not from rand()), no specials and no obstacles, `moves` moves and a single goal that
// cannot finish (pieces of a kind that never comes). The benchmarks and the tests play on it.
std::string plain_level_text(int rows, int cols, int colours, int moves, unsigned seed);
