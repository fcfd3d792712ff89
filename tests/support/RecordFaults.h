#pragma once

#include <string>

#include "TempFolder.h"
#include "platform/Files.h"

// Makes the next read of the record fail as an I/O error would, and both of its retries too.
inline void fail_every_read(const std::string& name) {
    for (int i = 0; i < 3; ++i) plat::Files::instance().fail_next(name);
}

// Puts a record's text in the folder (nothing for "") and, when asked, makes its reads fail.
inline void place_record(const TempFolder& folder, const std::string& name, const std::string& text, bool fail_read) {
    if (!text.empty()) folder.write(name, text);
    if (fail_read) fail_every_read(name);
}
