#pragma once

#include <string>
#include <vector>

// A fresh temporary folder, made the writable folder for the test's life; removed afterwards
// and the previous writable folder restored.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with "/".
    const std::string& path() const { return path_; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;
    // Writes a file directly, without the record helpers.
    void write(const std::string& name, const std::string& text) const;
    // Reads a file directly; "" when missing.
    std::string read(const std::string& name) const;

private:
    std::string path_;
    std::string previous_;
};
