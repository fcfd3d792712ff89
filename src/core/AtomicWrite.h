#pragma once

#include <string>

// Replaces the file at path with text (up to its first NUL) through a temporary file in the
// same folder, fsync and rename. On any failure the old file stays byte for byte, the
// temporary file is removed, one line is logged and the result is false. Safe from any thread.
bool write_file_atomic(const std::string& path, const std::string& text);

// Removes the temporary files this writer left behind in folder when a process ended between
// making one and its rename: those of the record named record, or of any record when record is
// empty. Only names of the writer's own pattern (NAME + ".tmp." + six letters or digits) go.
void remove_temp_leftovers(const std::string& folder, const std::string& record = "");
