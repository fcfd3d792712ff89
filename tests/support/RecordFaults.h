#pragma once

#include <string>

#include "platform/Files.h"

// Makes the next read of the record fail as an I/O error would, and both of its retries too.
inline void fail_every_read(const std::string& name) {
    for (int i = 0; i < 3; ++i) plat::Files::instance().fail_next(name);
}
