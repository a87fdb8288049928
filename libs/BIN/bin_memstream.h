#pragma once
// Streams over caller memory of no known size: the caller guarantees that every read and
// write stays inside it. They never set the end bit.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GLO/glo_NonCopyable.h"

namespace bin
{
class imemstream : private glo::NonCopyable_t, public istream
{
public:
    explicit imemstream(const unsigned char* start) : mStart(start), mCursor(start) {}

    void ignore(std::uint32_t n) override;
    void ignore_string() override;
    int peek() override;
    void seekg(std::uint32_t pos) override;
    std::uint32_t tellg() override;
    void BinInput(void* dst, std::uint32_t n) override;
    // Always gcNoPosition, so read() reads exactly what is asked.
    std::uint32_t RemainingSize() override { return gcNoPosition; }
    void StringInput(std::string& text) override;

private:
    const unsigned char* mStart;
    const unsigned char* mCursor;
};

class omemstream : private glo::NonCopyable_t, public ostream
{
public:
    explicit omemstream(unsigned char* start) : mStart(start), mCursor(start) {}

    // These act whatever the state.
    void seekp(std::uint32_t pos) override { mCursor = mStart + pos; }
    std::uint32_t tellp() override { return static_cast<std::uint32_t>(mCursor - mStart); }
    void BinOutput(const void* src, std::uint32_t n) override;

private:
    unsigned char* mStart;
    unsigned char* mCursor;
};
} // namespace bin
