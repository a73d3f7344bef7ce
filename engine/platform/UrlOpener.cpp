/*
 * Starts an external program on a link and judges by its exit whether the link opened. openURL
 * passes the link to launch, which spawns the program, polls it until it exits or the wait runs
 * out, and hands the result back for the optional report. Settings and the list of openers left
 * running share one process-wide state, and each launch first clears finished openers from that
 * list.
 */
#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {

constexpr const char* kTag = "UrlOpener";
constexpr const char* kDefaultProgram = "xdg-open";

struct OpenerState {
    std::string program = kDefaultProgram;
    std::chrono::milliseconds wait{1000};
    std::vector<pid_t> running;  // openers still running when their wait ended, reaped later
    std::function<void(const std::string&, bool)> report;
};

OpenerState& state() {
    static auto* s = new OpenerState();
    return *s;
}

void reapFinished() {
    auto& running = state().running;
    for (size_t i = 0; i < running.size();) {
        int status = 0;
        // WNOHANG keeps this from blocking; 0 means the opener is still running. Any other result,
        // an error included, drops the entry, and the index stays put because erasing moves the
        // next entry into its place.
        pid_t done = ::waitpid(running[i], &status, WNOHANG);
        if (done == 0) {
            ++i;
        } else {
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
}

}  // namespace

void setUrlOpenerProgram(const std::string& program) {
    state().program = program.empty() ? kDefaultProgram : program;
}

void setUrlOpenerTimeout(std::chrono::milliseconds wait) {
    state().wait = wait.count() < 0 ? std::chrono::milliseconds(0) : wait;
}

void setUrlOpenReport(std::function<void(const std::string& url, bool opened)> report) {
    state().report = std::move(report);
}

namespace {

bool launch(const std::string& url) {
    reapFinished();
    // The argument is passed as a C string, so a NUL byte would cut the link short.
    if (url.empty() || url[0] == '-' || url.find('\0') != std::string::npos) {
        platformLog(LogLevel::Error, kTag, "refusing to open the link \"%s\"", url.c_str());
        return false;
    }
    const std::string& program = state().program;

    // The opener starts with default signal handling, an empty signal mask and no standard input.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // The mask and the default signals set above take effect only when their flags are given here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Its complaints (a handler that failed, a desktop it does not know) would land in the player's
    // terminal; the status says all the program needs.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is made from `rc`, not errno.
    int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        platformLog(LogLevel::Error, kTag, "cannot start \"%s\": %s", program.c_str(), std::strerror(rc));
        return false;
    }

    // The steady clock keeps the wait unaffected by changes to the wall clock. With a wait of 0
    // the opener is still checked once before the deadline ends the loop.
    auto deadline = std::chrono::steady_clock::now() + state().wait;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            if (WIFEXITED(status)) {
                platformLog(LogLevel::Warn, kTag, "\"%s\" could not open the link (status %d)",
                            program.c_str(), WEXITSTATUS(status));
            } else {
                platformLog(LogLevel::Warn, kTag, "\"%s\" ended by signal %d", program.c_str(),
                            WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            }
            return false;
        }
        if (done < 0 && errno != EINTR) return true;  // reaped elsewhere: it did start
        if (std::chrono::steady_clock::now() >= deadline) {
            // Remembered so that a later launch can collect its exit status; until then a finished
            // opener stays a zombie process.
            state().running.push_back(pid);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

bool openURL(const std::string& url) {
    const bool opened = launch(url);
    // A copy: the report may set another one.
    if (auto report = state().report) report(url, opened);
    return opened;
}

}  // namespace eng
