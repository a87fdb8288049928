#pragma once
// A length of time in seconds.

#include <chrono>
#include <cstdint>

namespace win
{
class Duration_t
{
public:
    explicit Duration_t(std::uint32_t milliseconds) : mSeconds(milliseconds / 1000.0) {}

    static constexpr Duration_t FromSeconds(double seconds) { return Duration_t(seconds, 0); }

    constexpr double Seconds() const { return mSeconds; }
    std::chrono::steady_clock::duration Steady() const
    {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(mSeconds));
    }

    friend constexpr bool operator==(const Duration_t&, const Duration_t&) = default;

private:
    constexpr Duration_t(double seconds, int) : mSeconds(seconds) {}

    double mSeconds;
};

// The length used for an endless wait: 15 days.
inline constexpr Duration_t gcDurationInfinite = Duration_t::FromSeconds(1296000.0);
} // namespace win
