#pragma once
// A small generator of repeatable numbers for test data and benchmarks: the same sequence
// on every platform and standard library, which std::uniform_int_distribution does not
// promise.

#include <cstdint>

namespace tst
{
class Random_t
{
public:
    explicit Random_t(std::uint64_t seed) : mState(seed) {}

    // A number in [low, high].
    int operator()(int low, int high)
    {
        mState = mState * 6364136223846793005u + 1442695040888963407u;
        const std::uint64_t span = std::uint64_t(std::int64_t(high) - low) + 1;
        return static_cast<int>(low + std::int64_t((mState >> 11) % span));
    }

private:
    std::uint64_t mState;
};
} // namespace tst
