#pragma once

#include <cstdint>
#include <string>

// The award settings of one kind of star chest.
struct StarBoxAward {
    // Entries always given: name,count joined by ";".
    std::string fixed_award;
    // Entries to pick from, in the same form.
    std::string rand_award;
    // How many distinct entries of rand_award are picked.
    std::int32_t rand_count = 0;
};
