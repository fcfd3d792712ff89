/*
 * Keeps one flag for the whole process; once set, it stays set.
 */
#include "HostClock.h"

namespace {
bool given = false;
}  // namespace

void host_note_clock_given() { given = true; }
bool host_clock_given() { return given; }
