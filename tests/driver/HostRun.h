/*
 * Runs a command line through the shell, reading its standard output from a pipe and its standard
 * error from a temporary file, so the two texts stay apart.
 */
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Runs the host built beside the tests on an asset folder and keeps what it printed.
struct HostRun {
    // The exit code, or -1 if the pipe did not open or the command did not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline HostRun run_host(const std::string& folder, const std::string& args) {
    char err_name[] = "/tmp/host_err_XXXXXX";
    const int fd = mkstemp(err_name);
    if (fd >= 0) close(fd);
    const std::string err_path = err_name;
    // args stays unquoted so that the shell splits "level 1 --seed 2" into four words.
    const std::string command =
        std::string(HOST_BINARY) + " --assets '" + folder + "' " + args + " 2> '" + err_path + "'";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // Waits for the command to end, so its error text is complete before it is read.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = read_file(err_path);
    std::remove(err_path.c_str());
    return run;
}
