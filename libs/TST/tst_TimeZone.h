#pragma once
// Pins the process's time zone (TZ) for a test and puts the one before back when it ends, so
// that local-time results do not depend on the machine's zone.

#include <optional>
#include <string>

namespace tst
{
class PinnedTimeZone_t
{
public:
    explicit PinnedTimeZone_t(const char* zone);
    ~PinnedTimeZone_t();
    PinnedTimeZone_t(const PinnedTimeZone_t&) = delete;
    PinnedTimeZone_t& operator=(const PinnedTimeZone_t&) = delete;

    // Another zone for the rest of the test.
    void Pin(const char* zone);

private:
    // The zone before; none when TZ was not set.
    std::optional<std::string> mBefore;
};
} // namespace tst
