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
        mRecord.name = mText;
        mRecord.name_size = static_cast<std::uint16_t>(gcSpellTextBytes);
    }
    void CopyText(const SpellRecord_t& other)
    {
        const std::size_t length = other.TextLength();
        std::memcpy(mText, other.mText, length);
        std::fill(mText + length, mText + gcSpellTextBytes, '\0');
    }

    Record mRecord;
    char mText[gcSpellTextBytes];
};
} // namespace mpl
