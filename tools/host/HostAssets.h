#pragma once

#include <string>

// Reads an asset of the host's asset folder; prints an error naming it and returns false when
// it is refused, missing or unreadable.
bool host_read_asset(const std::string& asset, std::string& text);

// host_read_asset for a level: also prints an error and returns false when the text holds none
// of the level keys (a text with only some of them loads with their defaults).
bool host_read_level(const std::string& asset, std::string& text);

// Outside text as it can be shown on a terminal: control bytes escaped as \xNN.
std::string host_printable(const std::string& text);
