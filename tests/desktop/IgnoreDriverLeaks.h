#pragma once
// The X client libraries and Mesa's GL driver keep (or, once unloaded, strand) allocations of their own
// that the leak checker of sanitizer builds would report; it ignores what is allocated while this lives.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace hosttest {

struct IgnoreDriverLeaks {
#if defined(__SANITIZE_ADDRESS__)
    IgnoreDriverLeaks() {
        __lsan_disable();
    }
    ~IgnoreDriverLeaks() {
        __lsan_enable();
    }
#endif
};

}  // namespace hosttest
