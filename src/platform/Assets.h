#pragma once

#include <string>

#include "platform/JsonValue.h"

namespace plat {

// Reading the stand-in's asset files. Names resolve only under the asset root: an absolute
// name or a ".." segment is refused. A refused, missing, unreadable or malformed asset is
// logged once per call and listed in Director::missing_assets().

// The whole text of an asset; false when it cannot be had.
bool read_asset(const std::string& name, std::string& text);
// An asset that is a JSON description.
bool read_asset_json(const std::string& name, JsonValue& out);
// One log line "file:line: key: message" for a bad description, and the asset listed as broken.
void report_bad_asset(const std::string& file, int line, const std::string& key, const std::string& message);

}  // namespace plat
