#pragma once
// The text fields of the waypoint records: wide text in memory, narrow text in the system
// encoding on the wire. A text longer than the field is cut at a character boundary.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"

#include <cstdint>
#include <string>

namespace iog
{
// Exactly capacity bytes: upper-cased and space-padded on writing; on reading NUL bytes are
// dropped, then trailing spaces and after them trailing underscores removed.
class FixedIoString_t
{
public:
    explicit FixedIoString_t(std::uint32_t capacity) : mCapacity(capacity) {}

    const std::wstring& Str() const { return mText; }
    void Str(const std::wstring& text) { mText = text; }
    std::uint32_t Capacity() const { return mCapacity; }

    // Too few bytes fail the stream and leave the text as it was.
    void Read(bin::istream& in);
    void Write(bin::ostream& out) const;

protected:
    std::wstring mText;

private:
    std::uint32_t mCapacity;
};

class IdentFixedIoString_t : public FixedIoString_t
{
public:
    using FixedIoString_t::FixedIoString_t;

    // Removes every space, leading, inner and trailing.
    void RemoveSpaces();
};

// At most capacity bytes including a terminating NUL, case kept. Reading stops at a NUL or
// after capacity bytes, whichever comes first; trailing spaces, then underscores are removed.
class IdentVariableIoString_t
{
public:
    explicit IdentVariableIoString_t(std::uint32_t capacity) : mCapacity(capacity) {}

    const std::wstring& Str() const { return mText; }
    void Str(const std::wstring& text) { mText = text; }
    std::uint32_t Capacity() const { return mCapacity; }

    // Running out of bytes before the NUL or the capacity fails the stream and leaves the
    // text as it was.
    void Read(bin::istream& in);
    void Write(bin::ostream& out) const;

private:
    std::wstring mText;
    std::uint32_t mCapacity;
};

// The text in the system encoding, cut to at most n bytes without splitting a character.
std::string NarrowCut(const std::wstring& text, std::uint32_t n);
// Narrow text in the system encoding cut the same way.
std::string CutAtCharacter(std::string narrow, std::uint32_t n);
} // namespace iog
