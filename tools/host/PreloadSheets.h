#pragma once

class CandyManager;

// Loads every sprite sheet of the "picture" section of "config/zindo_preload" into the
// sprite-frame cache, as the home scene's loader does; the number of sheets named.
int load_preload_sheets();

// Loads the shared piece skeleton "spine/symbol_tool" into the manager, as the home scene's
// loader does, holding the one reference the manager releases; a skeleton already there stays.
void load_symbol_skeleton(CandyManager& manager);
