/*
 * Reads the system's uptime afresh on each call, unless a stored override takes its place.
 */
#include "engine/platform/SystemClock.h"

#include <sys/sysinfo.h>

namespace eng {
namespace {

std::optional<int32_t>& uptimeOverride() {
    static std::optional<int32_t> value;
    return value;
}

}  // namespace

int32_t uptimeSeconds() {
    // Tests for presence, not value, so an override of 0 counts.
    if (uptimeOverride()) return *uptimeOverride();
    struct sysinfo info;
    if (::sysinfo(&info) != 0) return 0;
    return static_cast<int32_t>(info.uptime);
}

void setUptimeOverride(std::optional<int32_t> seconds) {
    uptimeOverride() = seconds;
}

}  // namespace eng
