#pragma once

namespace plat {

// The engine thread is the first thread that asks; everything but Director::post, plat::log and
// the record writes belongs to it.
bool on_engine_thread();

}  // namespace plat

// Debug builds stop at a call from another thread.
#ifdef NDEBUG
#define PLAT_ENGINE_THREAD() ((void)0)
#else
#include <cassert>
#define PLAT_ENGINE_THREAD() assert(::plat::on_engine_thread() && "engine-thread only")
#endif
