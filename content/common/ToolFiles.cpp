#include "content/common/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace content {
namespace {

// A temporary file made for one output, removed again unless it was renamed into place.
struct Temporary {
    std::string path;
    bool renamed = false;

    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (!path.empty() && !renamed) ::unlink(path.c_str());
    }
};

std::string reason(int error) {
    return std::strerror(error);
}

// Whether the output path may be written: nothing stands there yet, or a regular file does (not followed
// through a link: a link is not ours to replace).
bool writable(const std::string& path, std::string* error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        *error = path + ": cannot look at the output: " + reason(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    *error = path + ": is not a regular file; it is not written over";
    return false;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a new file beside `path` under a name nobody holds and writes `data` to it. The creation is
// exclusive and does not follow a link, so whatever was planted under a temporary name only makes the
// next name be tried; the names carry random digits, so they cannot all be taken in advance.
bool writeTemporary(const std::string& path, const std::string& data, Temporary* temporary,
                    std::string* error) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    int fd = -1;
    std::string name;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000u);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *error = path + ": cannot make a temporary file beside it: " + reason(errno);
        return false;
    }
    temporary->path = name;
    const bool written = writeAll(fd, data);
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        *error = path + ": cannot write " + name + ": " + reason(written ? errno : writeError);
        return false;
    }
    return true;
}

}  // namespace

bool ToolFiles::readSource(const std::string& path, const std::string& what, std::string* text,
                           std::string* error, size_t largest) {
    text->clear();
    const std::string cannot = path + ": cannot read the " + what + ": ";
    // Not blocking on open: a fifo would wait for a writer before it could be looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = cannot + reason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = cannot + "not a regular file";
        return false;
    }
    // Read to the end but never past the bound, whatever the size said when looked at.
    char buffer[64 * 1024];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = cannot + reason(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        if (text->size() + static_cast<size_t>(n) > largest) {
            *error = cannot + "larger than " + std::to_string(largest) + " bytes";
            ok = false;
            break;
        }
        text->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) text->clear();
    return ok;
}

bool ToolFiles::writeOutputs(const std::vector<Output>& outputs, std::string* error) {
    std::vector<Temporary> temporaries(outputs.size());
    for (size_t k = 0; k < outputs.size(); ++k) {
        const std::string& path = outputs[k].path;
        if (path.empty() || path.back() == '/') {
            *error = path + ": is not a file path";
            return false;
        }
        const fs::path target(path);
        std::error_code ec;
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        if (ec) {
            *error = path + ": cannot make its folder: " + ec.message();
            return false;
        }
        if (!writable(path, error) || !writeTemporary(path, outputs[k].data, &temporaries[k], error))
            return false;
    }
    for (size_t k = 0; k < outputs.size(); ++k) {
        const std::string& path = outputs[k].path;
        // Looked at again just before: what stands there may have changed while the files were written.
        if (!writable(path, error)) return false;
        if (::rename(temporaries[k].path.c_str(), path.c_str()) != 0) {
            *error = path + ": cannot rename the written file into place: " + reason(errno);
            return false;
        }
        temporaries[k].renamed = true;
    }
    return true;
}

}  // namespace content
