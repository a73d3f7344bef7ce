#pragma once
// Whole seconds since the machine started, the clock of the game's life timers: it keeps counting while
// the game is in the background and does not move when the user sets the wall clock.
#include <cstdint>
#include <optional>

namespace eng {

/// The operating system's uptime (sysinfo) in whole seconds; 0 when the call fails. Returns the override
/// instead while one is set.
int32_t uptimeSeconds();

/// Makes uptimeSeconds() return `seconds` (tests); std::nullopt returns to the operating system's value.
void setUptimeOverride(std::optional<int32_t> seconds);

}  // namespace eng
