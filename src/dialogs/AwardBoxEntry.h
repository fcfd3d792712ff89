#pragma once

#include <cstdint>
#include <string>

// One kind shown by a chest: the name of its picture node in the award tile and its count.
struct AwardBoxEntry {
    std::string name;
    std::int32_t count = 0;
};
