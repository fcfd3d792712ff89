#pragma once

// Loads every sprite sheet of the "picture" section of "config/zindo_preload" into the
// sprite-frame cache, as the home scene's loader does; the number of sheets named.
int load_preload_sheets();
