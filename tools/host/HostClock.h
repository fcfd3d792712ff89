#pragma once

// Whether the host's --clock option fixed the wall clock, for commands that fix it themselves
// when it was not given.
void host_note_clock_given();
bool host_clock_given();
