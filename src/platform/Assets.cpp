/*
 * Loads assets by name as text or JSON and reports each failure both to the log and to the
 * director. read_asset resolves the name and reads the file, and read_asset_json parses what it
 * returns. Callers only need to look at the bool, since the report has been made by then.
 */
#include "platform/Assets.h"

#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace plat {

bool read_asset(const std::string& name, std::string& text) {
    // Cleared first, so a failed read never leaves the caller with text from an earlier one.
    text.clear();
    Files& files = Files::instance();
    const std::string path = files.full_path(name);
    if (path.empty()) {
        log("assets", "refused asset name \"" + name + "\"");
        Director::instance().note_missing_asset(name);
        return false;
    }
    ReadResult r = files.read(path);
    if (r.status != ReadStatus::read) {
        log("assets", (r.status == ReadStatus::missing ? "missing asset " : "unreadable asset ") + name);
        Director::instance().note_missing_asset(name);
        return false;
    }
    text = std::move(r.text);
    return true;
}

void report_bad_asset(const std::string& file, int line, const std::string& key, const std::string& message) {
    // Gives, for example, menu.json:12: "size": message, or menu.json:12: message when the key is
    // empty.
    std::string where = file + ":" + std::to_string(line) + ": ";
    if (!key.empty()) where += "\"" + key + "\": ";
    log("assets", where + message);
    Director::instance().note_missing_asset(file);
}

bool read_asset_json(const std::string& name, JsonValue& out) {
    std::string text;
    // read_asset has already reported this failure; reporting again would log it twice.
    if (!read_asset(name, text)) return false;
    JsonValue::Error error;
    if (!JsonValue::parse(text, out, error)) {
        report_bad_asset(name, error.line, error.key, error.message);
        return false;
    }
    return true;
}

}  // namespace plat
