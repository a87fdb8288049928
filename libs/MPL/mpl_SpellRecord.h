#pragma once
// An engine spell-find record with the fixed text buffer its name pointer aims at. Copies get
// their own buffer (the text up to its first zero byte, zero-filled after) and aim at it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mpl
{
inline constexpr std::size_t gcSpellTextBytes = 151;

// Copies a text buffer up to its first zero byte and zero-fills the rest.
inline void CopySpellText(char (&to)[gcSpellTextBytes], const char (&from)[gcSpellTextBytes])
{
    const std::size_t length = ::strnlen(from, gcSpellTextBytes);
    std::memcpy(to, from, length);
    std::fill(to + length, to + gcSpellTextBytes, '\0');
}

// The name pointer and capacity of a record: its own, or those of its spell-find header.
template <class Record> auto& SpellTextOwner(Record& record)
{
    if constexpr (requires { record.hdr.name; })
        return record.hdr;
    else
        return record;
}

template <class Record> class SpellRecord_t
{
public:
    SpellRecord_t() : mRecord{}, mText{} { Aim(); }
    SpellRecord_t(const SpellRecord_t& other) : mRecord(other.mRecord), mText{}
    {
        CopyText(other);
        Aim();
    }
    SpellRecord_t& operator=(const SpellRecord_t& other)
    {
        if (this != &other)
        {
            mRecord = other.mRecord;
            CopyText(other);
            Aim();
        }
        return *this;
    }

    Record& Get() { return mRecord; }
    const Record& Get() const { return mRecord; }
    // The text the engine left in the buffer, up to its first zero byte.
    const char* Text() const { return mText; }
    std::size_t TextLength() const { return ::strnlen(mText, gcSpellTextBytes); }

private:
    void Aim()
    {
        SpellTextOwner(mRecord).name = mText;
        SpellTextOwner(mRecord).name_size = static_cast<std::uint16_t>(gcSpellTextBytes);
    }
    void CopyText(const SpellRecord_t& other) { CopySpellText(mText, other.mText); }

    Record mRecord;
    char mText[gcSpellTextBytes];
};
} // namespace mpl
