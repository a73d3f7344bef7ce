/*
 * Finds resource files by name, reads them whole, and writes files so that a crash does not leave
 * a half-written one under the final name. Each read resolves its name through fullPathForFilename
 * and then readWhole; both write methods end in writeWhole. Folder strings are kept with a
 * trailing slash so that a name can simply be appended. Lookups that succeed are cached until the
 * root or the search paths change.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "FileUtils";

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// An empty path becomes "/", so callers must handle empty input first if they mean something else.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

bool isRegularFile(const std::string& path) {
    // Follows symbolic links, so a link to a regular file counts, while a folder does not.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Prefers the executable's folder, which does not depend on where the program was started. The
// error_code overloads report failure without throwing, which leads to the working directory and
// finally to ".".
std::string defaultRoot() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) return withSlash(exe.parent_path().string());
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return withSlash(ec ? std::string(".") : cwd.string());
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like an unset one and falls through to the user database.
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// Syncs the folder holding `path`, so that a rename into it survives a power loss.
void syncParentDir(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Created on first use and never deleted, so it stays usable while other static objects are
    // destroyed.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() : root_(defaultRoot()) {}

void FileUtils::setResourceRoot(const std::string& path) {
    if (path.empty()) {
        root_ = defaultRoot();
    } else if (isAbsolute(path)) {
        root_ = withSlash(path);
    } else {
        std::error_code ec;
        // Fixes a relative root against the current working directory now, so a later change of
        // directory does not move it.
        root_ = withSlash(std::filesystem::absolute(path, ec).string());
        if (ec) root_ = withSlash(path);
    }
    // Cached paths were built from the old root.
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    cache_.clear();
}

std::string FileUtils::resolveDir(const std::string& searchPath) const {
    if (searchPath.empty()) return root_;
    if (isAbsolute(searchPath)) return withSlash(searchPath);
    return root_ + withSlash(searchPath);
}

// Accepts relative names without a ".." segment. Segments are compared whole, so "ui/../a.png" is
// refused while "a..b.png" passes.
bool FileUtils::isResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Earlier search paths win, and the root itself is tried last. With root "/app/" and search path
// "hd", "a.png" is looked up as "/app/hd/a.png" and then "/app/a.png". An absolute name is
// returned without checking that it exists.
std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return filename;
    if (auto it = cache_.find(filename); it != cache_.end()) return it->second;
    for (const std::string& searchPath : searchPaths_) {
        std::string candidate = resolveDir(searchPath) + filename;
        if (isRegularFile(candidate)) return cache_[filename] = candidate;
    }
    std::string candidate = root_ + filename;
    if (isRegularFile(candidate)) return cache_[filename] = candidate;
    // Misses are not cached: a file written later (a save, a screenshot) must be found then.
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) {
    std::string full = fullPathForFilename(filename);
    // The second check is needed because an absolute or cached path may name a file that is no
    // longer there.
    return !full.empty() && isRegularFile(full);
}

// On failure `out` is left empty; only the return value tells that apart from an empty file.
bool FileUtils::readWhole(const std::string& filename, std::string& out) {
    out.clear();
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        platformLog(LogLevel::Warn, kTag, "file not found: \"%s\"", filename.c_str());
        return false;
    }
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        platformLog(LogLevel::Warn, kTag, "cannot open \"%s\": %s", full.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    // fread returns 0 both at the end and on an error, so the error flag is read, and before
    // fclose ends the use of the stream.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        platformLog(LogLevel::Warn, kTag, "cannot read \"%s\"", full.c_str());
        out.clear();
        return false;
    }
    return true;
}

// Returns an empty string both for an empty file and for a failed read.
std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::string text;
    readWhole(filename, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) {
    std::string text;
    if (!readWhole(filename, text)) return {};
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeWhole(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeWhole(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// Writes a temporary file beside the target, syncs it and renames it over the target. Readers see
// either the old contents or the new, and a failure before the rename leaves the old file
// untouched.
bool FileUtils::writeWhole(const char* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        platformLog(LogLevel::Error, kTag, "cannot write to \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep concurrent writers apart. Staying in the target's folder keeps
    // the rename within one directory.
    std::string temp =
        fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    // O_EXCL makes the open fail rather than reuse an existing file of that name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        platformLog(LogLevel::Error, kTag, "cannot write \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        // write may accept fewer bytes than asked: if 4 of 10 are taken, the next call sends 6
        // from offset 4.
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete contents.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Saved because close and unlink may overwrite errno before it is logged.
    int savedErrno = errno;
    // Closes the descriptor even after a failed write, but reports its error only if nothing
    // failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        platformLog(LogLevel::Error, kTag, "cannot write \"%s\": %s", fullPath.c_str(),
                    std::strerror(savedErrno));
        return false;
    }
    syncParentDir(fullPath);
    return true;
}

// Creates the folder if needed. The path is returned even when that fails, so the failure shows up
// in the log and in later writes.
std::string FileUtils::getWritablePath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for XDG_DATA_HOME and are ignored, as the convention asks.
    if (xdg && isAbsolute(xdg)) {
        base = xdg;
    } else {
        base = withSlash(homeDir()) + ".local/share";
    }
    std::string path = withSlash(base) + "wrimble/";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) platformLog(LogLevel::Error, kTag, "cannot make \"%s\": %s", path.c_str(), ec.message().c_str());
    return path;
}

}  // namespace eng
