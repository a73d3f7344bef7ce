/*
 * Runs other programs for the desktop tests: one call starts a program, collects its output and
 * waits for it under a time limit, and a class keeps an Xvfb display server alive for as long as
 * its object lives. Both prepare their arguments before fork, read from the child through a pipe
 * with short polls, and leave the final wait to one helper that kills a child past its deadline.
 * Failures are told through the result or a failure text, not by exceptions.
 */
#include "desktop/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace hosttest {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings' own memory, so `args` must outlive the result and stay
// unchanged. The closing null is how exec finds the end.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// This process's environment with `changes` applied, as "NAME=value" strings. Made before fork: the
// child of a process with threads may only call async-signal-safe functions until it execs.
std::vector<std::string> environmentWith(const Environment& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const std::string name = line.substr(0, line.find('='));
        bool changed = false;
        for (const auto& change : changes) changed = changed || change.first == name;
        if (!changed) result.push_back(line);
    }
    // A changed name was left out above and is added here once, so no duplicate arises. An empty
    // value removes the variable instead of setting it to nothing.
    for (const auto& [name, value] : changes) {
        if (!value.empty()) result.push_back(name + "=" + value);
    }
    return result;
}

// Waits for `pid` until `deadline`; kills it after that. Returns the wait status, or -1 when killed.
int waitUntil(pid_t pid, Clock::time_point deadline, bool& timedOut) {
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // An error other than an interrupted call means that there is no such child to wait for;
        // this gives -1 without marking a timeout.
        if (done < 0 && errno != EINTR) return -1;
        // Checked after waitpid, so a child that has already exited keeps its real status even
        // when the deadline has passed.
        if (Clock::now() > deadline) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The full path of a program found through PATH; "" when none.
std::string findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        // The last folder has no colon after it, so npos is cut to the length. For \"/a:/b\" the
        // ranges are 0 to 2 and 3 to 5; then start is 6 and the loop ends. Empty entries are
        // skipped.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

}  // namespace

// The first argument must be a path, since execve does not search PATH. The child's output and
// error streams share one pipe and arrive mixed in `output`.
RunResult runProgram(const std::vector<std::string>& args, const Environment& env, double timeoutSeconds) {
    RunResult result;
    int pipeFds[2];
    if (args.empty() || ::pipe(pipeFds) != 0) return result;
    std::vector<char*> argv = argvOf(args);
    // Kept in a named variable because envp points into these strings until the child execs.
    const std::vector<std::string> envStrings = environmentWith(env);
    std::vector<char*> envp = argvOf(envStrings);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. The message goes through the pipe into the caller's
        // output, and the exit code is 127.
        static const char message[] = "cannot run the program\n";
        [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return result;
    }
    // Read while it runs, so a talkative child never blocks on a full pipe.
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(timeoutSeconds));
    char buffer[4096];
    while (true) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        // Waking every 50 ms lets the deadline be checked even when the child prints nothing.
        const int ready = ::poll(&fd, 1, 50);
        if (ready > 0) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the child closed its end: it is exiting
            result.output.append(buffer, static_cast<size_t>(n));
        }
        if (Clock::now() > deadline) break;
    }
    ::close(pipeFds[0]);
    // Uses the same deadline as the reading, so the two phases together share one time limit. A
    // child ended by a signal sets no exit code.
    const int status = waitUntil(pid, deadline, result.timedOut);
    if (status >= 0 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

XServer::XServer() {
    const std::string program = findInPath("Xvfb");
    if (program.empty()) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure_ = "no pipe";
        return;
    }
    // -displayfd: the server takes a free display number and writes it here once it accepts clients.
    const std::vector<std::string> args = {
        program, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    // The pipe's write end stays open across exec under the same number, which is what makes the
    // number in the arguments valid for the server.
    std::vector<char*> argv = argvOf(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The server goes with this process, even when the test is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        failure_ = "cannot fork";
        return;
    }
    std::string number;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(15);
    char c = 0;
    while (Clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) continue;
        const ssize_t n = ::read(pipeFds[0], &c, 1);
        // On end of file `c` keeps the last character read, so the check below can tell a finished
        // number from a broken one: \"99\" and a newline give display \":99\", while \"99\" alone
        // counts as a failed start.
        if (n <= 0 || c == '\n') break;
        number.push_back(c);
    }
    ::close(pipeFds[0]);
    if (number.empty() || c != '\n') {
        ::kill(pid, SIGTERM);
        bool ignored = false;
        waitUntil(pid, Clock::now() + std::chrono::seconds(5), ignored);
        failure_ = "Xvfb did not start";
        return;
    }
    // Set once the server has answered, so the destructor does not signal a child that was already
    // cleaned up above.
    pid_ = pid;
    display_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting also reaps the server, so no zombie is left; if it ignores SIGTERM for 5 s,
    // waitUntil kills it.
    bool timedOut = false;
    waitUntil(pid_, Clock::now() + std::chrono::seconds(5), timedOut);
}

}  // namespace hosttest
