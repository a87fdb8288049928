#pragma once
// The merge of one member map's results into a map set's result list, both in key order, used
// by the address, postcode-finder and crossing searches over a map set. The result records
// carry the member map in map_rnum (0 marks an unused slot); what differs between the searches
// is how an item ends its list, how it compares with a kept result and how it becomes one.

#include <algorithm>
#include <cstdint>
#include <cstring>

// Where an item of the map's list goes against a kept result.
enum class MDB_mdr_merge_step_type
{
    // After the result: look at the next one.
    past,
    // Before the result.
    before,
    // Nowhere: the merge ends (the item is already listed).
    stop,
};

// Merges items[0, item_count), up to the first for which ends(item) holds, into results. An
// unused first slot takes a plain copy of the first items. Otherwise each item goes where
// step(result, item) first answers before, looking from the slot after the previous item of
// this list on; what falls off the end of the list is dropped, and an item that finds no place
// ends the merge. make(item) is the result record of an item.
template <typename Result, typename Item, typename Ends, typename Step, typename Make>
void mdb_mdr_merge_sorted(Result* results, std::uint16_t count, const Item* items,
                          std::uint32_t item_count, Ends ends, Step step, Make make)
{
    if (count == 0)
        return;
    if (results[0].map_rnum == 0)
    {
        for (std::uint32_t k = 0; k < std::min<std::uint32_t>(item_count, count) && !ends(items[k]);
             ++k)
            results[k] = make(items[k]);
        return;
    }
    std::uint32_t slot = 0;
    for (std::uint32_t k = 0; k < item_count && !ends(items[k]); ++k, ++slot)
    {
        for (;; ++slot)
        {
            if (slot >= count)
                return;
            const MDB_mdr_merge_step_type where = step(results[slot], items[k]);
            if (where == MDB_mdr_merge_step_type::stop)
                return;
            if (where == MDB_mdr_merge_step_type::before)
                break;
        }
        std::memmove(&results[slot + 1], &results[slot], sizeof(Result) * (count - slot - 1));
        results[slot] = make(items[k]);
    }
}
