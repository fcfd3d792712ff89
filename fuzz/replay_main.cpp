// Feeds every file of the given folders (or files) to the fuzz entry point once, so the
// committed seeds run in every ordinary build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
int run_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 0;
}
}  // namespace

// Only unreadable files add to failures; an input that breaks a check traps or aborts and ends the
// whole run there.
int main(int argc, char** argv) {
    int failures = 0;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::path arg(argv[i]);
        // With an error code the test gives false for a path that does not exist, so run_file gets
        // it and reports it.
        if (std::filesystem::is_directory(arg, ec)) {
            // Not recursive: subfolders are skipped.
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
                if (entry.is_regular_file()) {
                    failures += run_file(entry.path());
                    ++count;
                }
            }
        } else {
            failures += run_file(arg);
            ++count;
        }
    }
    // An empty or mistyped folder must not pass as a successful replay.
    if (count == 0) {
        std::fprintf(stderr, "no seeds found\n");
        return 1;
    }
    std::printf("replayed %d inputs\n", count);
    return failures == 0 ? 0 : 1;
}
