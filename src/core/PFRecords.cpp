// Stored records of PF: one whole file per record, written atomically.
#include "core/AtomicWrite.h"
#include "core/PF.h"
#include "core/RecordCheck.h"
#include "platform/Log.h"

namespace {
using plat::Files;

// The folder must not be empty, as back() needs a character; explicit_path checks that first.
std::string folder_path(const std::string& folder, const std::string& name) {
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The path of a record in the writable folder, or "" (logged) when it cannot be used.
std::string record_path(const std::string& name, bool writing) {
    if (!Files::is_plain_name(name)) {
        plat::log("records", "refused record name \"" + name + "\"");
        return "";
    }
    const std::string& dir = Files::instance().writable_dir();
    if (dir.empty()) {
        // Logged only for a write; a read without a writable folder is answered quietly.
        if (writing) plat::log("records", "no writable folder for " + name);
        return "";
    }
    // Joined without a separator, unlike folder_path, so the folder's path has to end with one.
    return dir + name;
}

std::string explicit_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        plat::log("records", "refused empty folder for \"" + name + "\"");
        return "";
    }
    if (!Files::is_plain_path(name)) {
        plat::log("records", "refused file name \"" + name + "\"");
        return "";
    }
    return folder_path(folder, name);
}
}  // namespace

bool PF::save_string(const std::string& name, const std::string& text) {
    const std::string path = record_path(name, true);
    // The order matters: the write starts only after keep_unreadable_record has returned true for
    // the file in place. A failure at any of the three steps is noted under the record's name.
    if (!path.empty() && keep_unreadable_record(path) && write_file_atomic(path, text)) return true;
    note_failed_save(name);
    return false;
}

plat::ReadResult PF::read_record(const std::string& name) {
    // Checked here although record_path does it too: a refused name must be reported as failed,
    // while a missing writable folder gives a default result. Both would be the same empty path
    // below.
    if (!Files::is_plain_name(name)) {
        plat::log("records", "refused record name \"" + name + "\"");
        return {"", plat::ReadStatus::failed};
    }
    const std::string path = record_path(name, false);
    if (path.empty()) return {};
    // A transient I/O error must not make a player's record look unreadable: two more tries.
    plat::ReadResult read = Files::instance().read(path);
    // Other outcomes than failed end the loop at once. The tries follow each other without a
    // pause, three reads at most.
    for (int retry = 0; retry < 2 && read.status == plat::ReadStatus::failed; ++retry) {
        read = Files::instance().read(path);
    }
    return read;
}

// Drops the status; a caller that must tell why the text is empty needs read_record.
std::string PF::read_string(const std::string& name) { return read_record(name).text; }

// Takes the folder from the caller. Unlike the form without a folder, it neither calls
// keep_unreadable_record nor notes a failed save.
bool PF::save_string(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = explicit_path(folder, name);
    return !path.empty() && write_file_atomic(path, text);
}

// Reads once, with no further tries, and reports a refused folder or name as failed.
plat::ReadResult PF::read_record(const std::string& folder, const std::string& name) {
    const std::string path = explicit_path(folder, name);
    if (path.empty()) return {"", plat::ReadStatus::failed};
    return Files::instance().read(path);
}

std::string PF::read_string(const std::string& folder, const std::string& name) {
    return read_record(folder, name).text;
}
