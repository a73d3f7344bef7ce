#pragma once
// Child processes for the host tests: running the `wrimble` program and a private X server.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace hosttest {

struct RunResult {
    int exitCode = -1;      // the program's exit status; -1 when it did not exit normally
    bool timedOut = false;  // killed after the time limit
    std::string output;     // stdout and stderr together
};

/// Environment variables to set (or, with an empty value, to remove) for a child.
using Environment = std::vector<std::pair<std::string, std::string>>;

/// Runs `args` (args[0] is the program's path) with `env` changes, waits at most `timeoutSeconds`.
RunResult runProgram(const std::vector<std::string>& args, const Environment& env = {},
                     double timeoutSeconds = 60);

/// An Xvfb server on a display number it picks itself, stopped when this object goes.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// Whether it runs; otherwise why not.
    bool running() const { return pid_ > 0; }
    const std::string& failure() const { return failure_; }
    /// The DISPLAY value for its clients (":N").
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

}  // namespace hosttest
