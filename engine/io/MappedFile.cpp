/*
 * The constructor opens, checks and maps the file in one pass, and the destructor unmaps it; a
 * step that fails records its cause through fail() and leaves map_ null and size_ 0.
 */
#include "engine/io/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace eng {

MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(Status::Unreadable, std::strerror(errno));
        return;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one mapped even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(Status::Unreadable, "not a regular file");
        return;
    }
    // The largest size an SDL stream over memory takes.
    const auto size = static_cast<uint64_t>(info.st_size);
    // 2147483647 bytes still pass, 2147483648 do not; mmap would refuse a length of 0.
    if (size == 0 || size > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        ::close(fd);
        fail(Status::BadSize, size == 0 ? "the file is empty" : "the file is larger than 2 GB");
        return;
    }
    void* map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved first, since close() may overwrite errno; the mapping itself outlives the descriptor.
    const int mapError = errno;
    ::close(fd);
    if (map == MAP_FAILED) {
        fail(Status::Unreadable, std::strerror(mapError));
        return;
    }
    status_ = Status::Mapped;
    map_ = map;
    size_ = static_cast<size_t>(size);
}

MappedFile::~MappedFile() {
    if (map_) ::munmap(map_, size_);
}

void MappedFile::fail(Status status, std::string reason) {
    status_ = status;
    reason_ = std::move(reason);
}

}  // namespace eng
