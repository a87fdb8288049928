/*
 * Caches label texts in a hash table with open addressing. Slots hold a key, a length and an
 * offset, while the characters lie in fixed-size blocks that are filled in turn. Insert adds
 * blocks and slots as needed, Find copies a text out, and Clear drops everything.
 */
#include "MPL/core/mpl_LabelCache.h"

#include <limits>
#include <stdexcept>

namespace mpl
{
namespace
{
// Marks a free slot through its length, because length 0 can belong to a cached empty text.
constexpr std::uint32_t gcLabelCacheFree = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t gcLabelCacheFirstSlots = 256;
// Characters per block (kept below the allocator's threshold for mapping pages of its own).
constexpr std::size_t gcLabelCacheBlock = 8192;

std::size_t LabelCacheHash(const CacheKey_t& key)
{
    // The finaliser of splitmix64: every key bit reaches the low bits that pick the slot.
    std::uint64_t h = std::uint64_t{key.labelId} << 32 | key.options;
    h = (h ^ h >> 30) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ h >> 27) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ h >> 31);
}
} // namespace

std::size_t LabelCache_t::SlotOf(const CacheKey_t& key) const
{
    // The mask works because the slot count is a power of two: 256, then doubled. The table must
    // not be empty, and the search ends because Grow keeps free slots.
    const std::size_t mask = mSlots.size() - 1;
    std::size_t at = LabelCacheHash(key) & mask;
    while (mSlots[at].length != gcLabelCacheFree && !(mSlots[at].key == key))
        at = (at + 1) & mask;
    return at;
}

bool LabelCache_t::Find(const CacheKey_t& key, std::wstring& text) const
{
    if (mSlots.empty())
        return false;
    const Slot_t& slot = mSlots[SlotOf(key)];
    if (slot.length == gcLabelCacheFree)
        return false;
    // Offset 20000 means block 2, character 3616. A text lies within one block, so one pointer
    // reaches all of it.
    text.assign(mBlocks[slot.offset / gcLabelCacheBlock].get() + slot.offset % gcLabelCacheBlock,
                slot.length);
    return true;
}

void LabelCache_t::Insert(const CacheKey_t& key, const std::wstring& text)
{
    // Label texts are short (151 characters at most); a longer one is not kept.
    if (text.size() > gcLabelCacheBlock)
        return;
    // A text that does not fit starts a new block: with 8100 characters used, 100 more would need
    // 8200. The old block's rest stays unused.
    if (mBlocks.empty() || mUsed + text.size() > gcLabelCacheBlock)
    {
        if ((mBlocks.size() + 1) * gcLabelCacheBlock >= gcLabelCacheFree)
            throw std::length_error("label cache full");
        mBlocks.push_back(std::make_unique_for_overwrite<wchar_t[]>(gcLabelCacheBlock));
        mUsed = 0;
    }
    // Keeps the table at most half full, so the 129th insertion doubles 256 slots. This must
    // precede SlotOf, since growing moves the slots.
    if (2 * (mCount + 1) > mSlots.size())
        Grow();
    Slot_t& slot = mSlots[SlotOf(key)];
    slot.key = key;
    slot.offset = static_cast<std::uint32_t>((mBlocks.size() - 1) * gcLabelCacheBlock + mUsed);
    slot.length = static_cast<std::uint32_t>(text.size());
    text.copy(mBlocks.back().get() + mUsed, text.size());
    mUsed += text.size();
    ++mCount;
}

void LabelCache_t::Clear()
{
    // Swapping with an empty vector releases the memory, which clear() would not.
    std::vector<Slot_t>().swap(mSlots);
    mBlocks.clear();
    mUsed = 0;
    mCount = 0;
}

void LabelCache_t::Grow()
{
    std::vector<Slot_t> old(mSlots.empty() ? gcLabelCacheFirstSlots : 2 * mSlots.size(),
                            Slot_t{{0, 0}, 0, gcLabelCacheFree});
    old.swap(mSlots);
    // The new mask changes slot positions, so each entry is placed again. The characters stay
    // where they are and the offsets remain valid.
    for (const Slot_t& slot : old)
        if (slot.length != gcLabelCacheFree)
            mSlots[SlotOf(slot.key)] = slot;
}
} // namespace mpl
