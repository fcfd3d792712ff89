#pragma once

#include <string>

class PanelGame;

// The board view's invariant, once no redraw delay is pending (2 s after the last redraw).
// For every playable cell:
// - it has a piece sprite exactly when it shows a piece (a frame name of four or more
//   characters that the loaded sheets hold); the sprite's kind is the cell's and it sits at the
//   cell's centre in the piece layer;
// - it has jelly, lock, oil and wind sprites exactly when those fields are above 0 (the
//   spinning wind at wind state 2), a covering node on each covering anchor, a big-stone node on
//   each anchor of type 1 to 8.
// Every table is rows x cols, every non-null entry is a child of its layer, and no other piece
// sprite is left in the piece layer.
//
// The first breach as text naming the cell, or "" when the view holds.
std::string view_breach(const PanelGame& panel);

// The piece layer as a grid, top row first: a short code per piece sprite's frame ("." no
// sprite, blank for a cell that is not playable), then with `legend` each code's frame.
std::string piece_grid(const PanelGame& panel, bool legend);

// One line per cell that shows anything: the piece's frame and children, and its layers.
std::string cell_lines(const PanelGame& panel);
