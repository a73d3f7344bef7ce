#pragma once
// A regular file mapped read-only for as long as the object lives.
//
// Only a regular file is mapped, as every resource is one: a device or a fifo named as a resource would
// block its reader or feed it without end, and the open does not block, so a fifo put in a file's place does
// not wait for a writer first. Mapping, rather than reading into a buffer, means the bytes a caller checks
// are the bytes it then decodes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class MappedFile {
public:
    enum class Status {
        Mapped,      // the bytes are there
        Unreadable,  // no such file, not a regular file, or the open or the mapping failed
        BadSize,     // a regular file that is empty or larger than 2 GB
    };

    /// Opens and maps the file at `path`; on failure status() and reason() say why.
    explicit MappedFile(const std::string& path);
    ~MappedFile();

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    Status status() const { return status_; }
    bool mapped() const { return status_ == Status::Mapped; }
    /// Why the file is not mapped, in plain words ("not a regular file", "the file is empty", the system's
    /// own words for a failed open); "" when it is.
    const std::string& reason() const { return reason_; }

    /// The file's bytes; null when it is not mapped.
    const uint8_t* data() const { return static_cast<const uint8_t*>(map_); }
    /// The number of bytes mapped: at least 1 and at most 2 GB - 1 when mapped, else 0.
    size_t size() const { return size_; }

private:
    void fail(Status status, std::string reason);

    Status status_ = Status::Unreadable;
    std::string reason_;
    void* map_ = nullptr;
    size_t size_ = 0;
};

}  // namespace eng
