#pragma once
// A byte stream over one dataset: reads numbers and PTP strings from a received byte vector,
// or writes them into a new one. Reads never throw: a read that the remaining bytes cannot
// satisfy, and every read after the last byte, sets fail and leaves the destination as it
// was; end is set when a read stops exactly at the last byte.

#include "BIN/bin_ios.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mtp
{
class DataStream_t : private glo::NonCopyable_t, public bin::ios
{
public:
    // Empty, for writing.
    DataStream_t() = default;
    // Over received bytes, for reading from the first.
    explicit DataStream_t(std::vector<std::uint8_t> bytes);

    DataStream_t& operator>>(std::uint16_t& value);
    DataStream_t& operator>>(std::uint32_t& value);
    DataStream_t& operator>>(std::uint64_t& value);
    DataStream_t& operator>>(std::wstring& text);
    DataStream_t& operator<<(std::uint16_t value);
    DataStream_t& operator<<(std::uint32_t value);
    // As a PTP string: at most 254 characters are written.
    DataStream_t& operator<<(const std::wstring& text);

    void BinInput(void* destination, std::uint32_t n);
    void BinOutput(const void* source, std::uint32_t n);
    void StringInput(std::wstring& text);
    void StringOutput(const std::wstring& text);

    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    std::uint32_t Position() const { return mPosition; }

private:
    // Whether n more bytes can be read; sets fail when not.
    bool CanRead(std::size_t n);
    void Advance(std::size_t n);

    std::vector<std::uint8_t> mBytes;
    std::uint32_t mPosition = 0;
};
} // namespace mtp
