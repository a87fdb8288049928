#pragma once
// The label cache of one map object: decoded label texts by (label id, options). An open
// addressed table of keys over blocks of characters, so that storing a text costs no
// allocation of its own and a look-up touches one slot and the text. Blocks are never moved
// or copied once made. Entries are never
// replaced or evicted; Clear drops them all. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mpl
{
// A decoded label in the label cache: its label id and the options it was decoded with.
struct CacheKey_t
{
    std::uint32_t labelId;
    std::uint32_t options;

    bool operator<(const CacheKey_t& other) const
    {
        return labelId != other.labelId ? labelId < other.labelId : options < other.options;
    }
    bool operator==(const CacheKey_t& other) const = default;
};

class LabelCache_t
{
public:
    // Whether the key is stored; when it is, text receives its text.
    bool Find(const CacheKey_t& key, std::wstring& text) const;
    // Stores the text under a key not yet stored.
    void Insert(const CacheKey_t& key, const std::wstring& text);
    void Clear();
    std::size_t Size() const { return mCount; }

private:
    struct Slot_t
    {
        CacheKey_t key;
        // Where the text lies: block number times the block size plus the place in the block;
        // a free slot has the length gcLabelCacheFree.
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::size_t SlotOf(const CacheKey_t& key) const;
    void Grow();

    std::vector<Slot_t> mSlots;
    std::vector<std::unique_ptr<wchar_t[]>> mBlocks;
    // Characters used in the last block.
    std::size_t mUsed = 0;
    std::size_t mCount = 0;
};
} // namespace mpl
