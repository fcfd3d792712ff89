#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Readers of the tagged configuration texts the home scene and the splash read. Sections are
// taken with PF::key_format, so their lines hold no blanks and no tabs.

// The non-empty lines of one section, in order.
std::deque<std::string> config_lines(const std::string& text, const std::string& section);

// One placement line handed to the Java side: a name and three numbers.
struct PlacementLine {
    std::string name;
    std::int32_t values[3] = {0, 0, 0};
};

struct PlacementRead {
    std::vector<PlacementLine> lines;
    // One message per skipped line: "file: section "name" line n: why", n counted in the
    // section as read (blanks removed, empty lines collapsed).
    std::vector<std::string> skipped;
};

// The placement lines of one section ("name,int,int,int" a line). Empty lines are skipped; a
// field 1 to 3 reads as its leading decimal integer (an optional sign then digits), 0 when it
// has none or is missing; fields past the fourth are ignored. A number that does not fit 32
// bits skips its line. Pure: `file` only names the text in the messages.
PlacementRead read_placements(const std::string& text, const std::string& section, const std::string& file);
