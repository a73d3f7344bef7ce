#pragma once
// Runs a program of the build (a generator, a compiler) through the shell, for tests of what it writes and
// how it exits.
#include <stdio.h>  // popen, pclose
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace wtest {

/// Runs `command` through the shell and returns its exit status (-1 when it could not be run or did not
/// exit); its output and errors go to *output when given.
inline int runCommand(const std::string& command, std::string* output = nullptr) {
    const std::string full = command + " 2>&1";
    FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        if (output) output->append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace wtest
