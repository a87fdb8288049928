#pragma once
// An engine spell-find record with the fixed text buffer its name pointer aims at and, for the
// records of a map set's index, the map list it restricts the search to. Copies get their own
// buffer (the text up to its first zero byte, zero-filled after) and their own map list, and
// aim at them: a search depends on no criteria object, and walking a copy never moves another.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
        CopyOwned(other);
        Aim();
    }
    SpellRecord_t& operator=(const SpellRecord_t& other)
    {
        if (this != &other)
        {
            mRecord = other.mRecord;
            CopyOwned(other);
            Aim();
        }
        return *this;
    }

    // Gives the record its own copy of the maps; with none the record's map list stays as it
    // is (null, 0: every map).
    void Maps(const std::vector<unsigned>& maps) requires requires(Record& r) { r.maps; }
    {
        mMaps.assign(maps.begin(), maps.end());
        Aim();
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
        if constexpr (requires { mRecord.maps; })
            if (!mMaps.empty())
            {
                mRecord.maps = mMaps.data();
                mRecord.map_count = static_cast<std::int32_t>(mMaps.size());
            }
    }
    void CopyOwned(const SpellRecord_t& other)
    {
        CopySpellText(mText, other.mText);
        mMaps = other.mMaps;
    }

    Record mRecord;
    char mText[gcSpellTextBytes];
    std::vector<std::uint32_t> mMaps;
};
} // namespace mpl
