#pragma once
// The bytes of heap the program holds now, as the allocator counts them: the sanitizer allocator's live
// bytes in a sanitized build, glibc's in-use bytes (mallinfo2: arena chunks in use plus mapped chunks)
// otherwise.
#include <cstddef>

namespace soak {

/// Bytes of heap in use now.
std::size_t heapInUse();
/// Which count heapInUse reads ("sanitizer allocator" or "glibc mallinfo2").
const char* heapCountName();

}  // namespace soak
