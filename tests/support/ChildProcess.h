#pragma once
// Running a piece of a test in a child process of its own, for what must not touch the test process: a
// mount namespace with a small disk, a process that drops its right to override file permissions, a
// second holder of a file. The child reports back through a pipe as text.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace wtest {

/// Runs `body` in a forked child and returns what it returned (the child then ends at once, without
/// running the test process's exit handlers). Nothing of the test process may be open across the fork
/// that the child must not share, such as the key-value store.
inline std::string runInChild(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(out[0]);
        std::string result = body();
        ssize_t ignored = ::write(out[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

/// In a child process only: mounts a memory file system of `bytes` bytes on the folder `dir`, in a mount
/// namespace of the child's own, so that nothing outside the child sees it. False where the process may
/// not make one (not privileged).
inline bool mountSmallDisk(const std::string& dir, size_t bytes) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

/// Writes the file at `path` until the disk holding it has no room left; returns the bytes written.
inline size_t fillDisk(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    const std::string block(4096, 'F');
    size_t written = 0;
    for (;;) {
        ssize_t n = ::write(fd, block.data(), block.size());
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    return written;
}

/// In a child process only: gives up the right to read and write files whatever their permissions say,
/// which a process running as root has, so that a read-only file is read-only to it. True when the process
/// now obeys file permissions.
inline bool obeyFilePermissions() {
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

/// A second process that holds a file (whatever `hold` does in it) until it is told to let go, or until the
/// test process ends. `hold` runs at once, or, when `later` is set, once start() is called: the holder can
/// then be made before the test process opens the file, so that nothing open is shared across the fork.
class FileHolder {
public:
    explicit FileHolder(const std::function<bool()>& hold, bool later = false) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            ::close(go_[1]);
            char flag = 0;
            if (later && ::read(go_[0], &flag, 1) != 1) ::_exit(0);
            flag = hold() ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &flag, 1);
            (void)ignored;
            ignored = ::read(release_[0], &flag, 1);  // holds until told or until the test process ends
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        ::close(go_[0]);
        ready_ = ready[0];
        if (!later) start();
    }
    ~FileHolder() { letGo(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    /// Lets a holder made with `later` take the file, and waits until it has.
    void start() {
        if (ready_ < 0) return;
        char flag = 'g';
        ssize_t ignored = ::write(go_[1], &flag, 1);
        (void)ignored;
        held_ = ::read(ready_, &flag, 1) == 1 && flag == 'y';
        ::close(ready_);
        ready_ = -1;
    }
    bool isHolding() const { return held_; }
    void letGo() {
        if (pid_ <= 0) return;
        ::close(release_[1]);
        ::close(go_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    int ready_ = -1;
    bool held_ = false;
};

}  // namespace wtest
