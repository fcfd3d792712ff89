#pragma once

#include <string>

// Reads an asset of the host's asset folder; prints an error naming it and returns false when
// it is refused, missing or unreadable.
bool host_read_asset(const std::string& asset, std::string& text);

// Outside text as it can be shown on a terminal: control bytes escaped as \xNN.
std::string host_printable(const std::string& text);
