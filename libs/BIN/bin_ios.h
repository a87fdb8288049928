#pragma once
// The state word shared by every binary stream. Streams never throw on bad data: reads and
// writes add state bits that the caller tests after a group of operations.

#include <bit>
#include <cstdint>

namespace bin
{
static_assert(std::endian::native == std::endian::little,
              "the streams copy scalars as they lie in memory");

class ios
{
public:
    using iostate = std::uint32_t;

    static constexpr iostate gcGood = 0;
    // An underlying failure: an I/O error, a record whose body could not be read.
    static constexpr iostate gcBad = 1;
    // A request that could not be met: a read past the end, a seek beyond it, a text
    // without terminator, an operation on a closed file stream.
    static constexpr iostate gcFail = 2;
    // The last read or seek ended exactly at the end of the data.
    static constexpr iostate gcEnd = 4;

    // The value of tellg() and tellp() when there is no position to give.
    static constexpr std::uint32_t gcNoPosition = 0xFFFFFFFF;

    virtual ~ios() = default;

    iostate rdstate() const { return mState; }
    // Replaces the whole word; clear() resets the stream to go on after a failure.
    void clear(iostate state = gcGood) { mState = state; }
    void setstate(iostate bits) { mState |= bits; }

    bool good() const { return mState == gcGood; }
    bool bad() const { return (mState & gcBad) != 0; }
    bool fail() const { return (mState & (gcBad | gcFail)) != 0; }
    bool eof() const { return (mState & gcEnd) != 0; }

protected:
    ios() = default;
    ios(const ios&) = default;
    ios& operator=(const ios&) = default;

private:
    iostate mState = gcGood;
};
} // namespace bin
