#pragma once
// The time stamps of the adventure service: whole seconds since 1970 UTC, unsigned 64-bit on
// the wire.
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstdint>

namespace ocs
{
// The time of a server time stamp; unknown from 2^31 seconds on (past the last second a
// glo::Time_t holds). A stamp below 2^63 - 1 that is refused leaves the log line of a
// glo::OutOfRange_t.
glo::Optional_t<glo::Time_t> GloTime(std::uint64_t timestamp);
} // namespace ocs
