// The headless host: runs the library's model from the command line on an asset folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostClock.h"
#include "HostCommand.h"
#include "HostJava.h"
#include "HostRecords.h"
#include "core/RecordCheck.h"
#include "platform/Clock.h"
#include "platform/Files.h"

// The list is a static inside the function, so it is built at the first call. Registration objects
// in other source files can then add to it before main starts, in whatever order they are
// initialised.
std::vector<HostCommand>& HostCommand::all() {
    static std::vector<HostCommand> commands;
    return commands;
}

namespace {
// Lists the commands registered so far and returns 2, so that callers can end with its result.
int usage() {
    std::fprintf(stderr,
                 "usage: host [--assets DIR] [--records DIR] [--clock SECONDS] [--java-log] COMMAND ARGS...\n"
                 "  --assets DIR     asset root\n"
                 "  --records DIR    writable folder, kept (default: a temporary one, removed at exit)\n"
                 "  --clock SECONDS  wall clock in whole seconds since 1970 (default: the real time)\n"
                 "  --java-log       print the Java calls made after the command\n"
                 "commands:\n");
    for (const auto& c : HostCommand::all()) std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
    return 2;
}

// Whole seconds from 0 to the end of year 9999.
bool parse_clock(const std::string& text, double& seconds) {
    // Twelve digits are enough for the largest accepted value and cannot overflow a long long.
    // Leading zeros count towards the length.
    if (text.empty() || text.size() > 12) return false;
    long long value = 0;
    for (char c : text) {
        // Only digits pass, so a sign, a space or a decimal point makes the whole text invalid.
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 253402300799LL) return false;
    seconds = static_cast<double>(value);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t at = 0;
    std::string records_dir;
    bool java_log = false;
    // Global options end at the first word without leading dashes; what follows belongs to the
    // command. "--java-log view 5 --tree" runs view with "5" and "--tree".
    while (at < args.size() && args[at].rfind("--", 0) == 0) {
        if (args[at] == "--assets" && at + 1 < args.size()) {
            plat::Files::instance().set_asset_root(args[at + 1]);
            at += 2;
        } else if (args[at] == "--records" && at + 1 < args.size()) {
            records_dir = args[at + 1];
            // An empty name is refused here because an empty records_dir later means that no
            // folder was given and selects the temporary one.
            if (records_dir.empty()) {
                std::fprintf(stderr, "error: empty records folder\n");
                return 2;
            }
            at += 2;
        } else if (args[at] == "--clock" && at + 1 < args.size()) {
            double seconds = 0;
            if (!parse_clock(args[at + 1], seconds)) {
                std::fprintf(stderr, "error: --clock takes whole seconds from 0 to 253402300799, not \"%s\"\n",
                             args[at + 1].c_str());
                return 2;
            }
            plat::Clock::instance().set_micros(0);
            plat::Clock::instance().set_epoch(seconds);
            host_note_clock_given();
            at += 2;
        } else if (args[at] == "--java-log") {
            java_log = true;
            ++at;
        } else {
            std::fprintf(stderr, "unknown option %s\n", args[at].c_str());
            return usage();
        }
    }
    if (at >= args.size()) return usage();
    const std::string name = args[at];
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at + 1), args.end());
    const HostCommand* command = nullptr;
    for (const auto& c : HostCommand::all()) {
        // If two commands share a name, the one registered first is taken.
        if (command == nullptr && name == c.name) command = &c;
    }
    if (command == nullptr) {
        std::fprintf(stderr, "unknown command %s\n", name.c_str());
        return usage();
    }

    // Both objects are set up before the command and live until main returns; java, declared
    // later, is destroyed first.
    HostRecords records;
    if (!(records_dir.empty() ? records.use_temporary() : records.use(records_dir))) return 1;
    HostJava java;
    int result = command->run(rest);
    // A save that failed is said, and fails the command: its values are gone at the next run.
    for (const std::string& record : take_failed_saves()) {
        std::printf("not stored: %s\n", host_printable(record).c_str());
        // A failure status from the command itself is kept; only a success is turned into 1.
        if (result == 0) result = 1;
    }
    // Pushes out the command's buffered output before the log of Java calls is printed, so that
    // the log comes after it.
    std::fflush(stdout);
    if (java_log) java.print_log();
    return result;
}
