#pragma once

#include "platform/Sprite.h"

// The sprite of one board piece, a child of the board's piece layer, kept in the board panel's
// piece table. It is a plain sprite for now; its fall, slide and jump come with the cell
// sprites.
class SpriteCandy : public plat::Sprite {};
