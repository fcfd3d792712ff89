#pragma once

#include <string>
#include <vector>

// One command of the headless host. Each command lives in its own source and registers itself
// with a static HostCommand::Registration, so adding a command touches no other file.
struct HostCommand {
    using Run = int (*)(const std::vector<std::string>& args);

    const char* name;
    const char* usage;
    Run run;

    static std::vector<HostCommand>& all();

    struct Registration {
        explicit Registration(HostCommand command) { all().push_back(command); }
    };
};
