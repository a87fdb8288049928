/*
 * Keeps two tables in step: the handle's cursors, one per channel, and the channel entries of the
 * file header. Both are searched the same way, by handing each element to the match operation
 * registered for the key's data kind, so that kind has to be loaded before a channel can be found
 * or added. rsd_data_open builds the cursors from the decoded header, the get functions add
 * missing channels, and the update functions write a changed copy back. Callers work on copies, so
 * a change to a cursor reaches the table only through channel_update.
 */
#include "SNR/impl/RSD/rsd_data_channel.h"

#include <algorithm>
#include <cstring>

rsd_data_file_clbk_type my_data_file_clbk_tbl[2] = {};
std::uint8_t my_data_file_clbk_loaded_tbl[2] = {};

const rsd_data_file_clbk_type* rsd_clbks_get(std::uint32_t data_kind)
{
    // The bound is tested first, so the loaded table is never indexed past its two entries.
    if (data_kind >= 2 || my_data_file_clbk_loaded_tbl[data_kind] != 1)
        return nullptr;
    return &my_data_file_clbk_tbl[data_kind];
}

namespace
{
// Carries the callbacks and the key through the single user_data pointer of the varray search. It
// lives on FindInTable's stack, which is enough because the search finishes before that returns.
struct Search_t
{
    const rsd_data_file_clbk_type* clbks;
    const RSD_data_info_type* key;
};

std::uint8_t Matches(void* user_data, const void* element)
{
    const auto* search = static_cast<const Search_t*>(user_data);
    return search->clbks->match(search->key, element);
}

// The element of the key's channel, or null (also without callbacks or match).
void* FindInTable(UTL_varray_type* table, const RSD_data_info_type* key)
{
    const rsd_data_file_clbk_type* clbks = rsd_clbks_get(key->id);
    if (clbks == nullptr || clbks->match == nullptr)
        return nullptr;
    Search_t search{clbks, key};
    // Receives the address of the table's own element, not of a copy; that is what lets
    // channel_update change the stored cursor through it.
    void* element = nullptr;
    UTL_varray_lock(table);
    const bool found = UTL_varray_search(table, Matches, &search, &element) != 0;
    UTL_varray_unlock(table);
    return found ? element : nullptr;
}

std::uint32_t TableCount(const UTL_varray_type* table)
{
    std::uint32_t count = 0;
    UTL_varray_get_count(table, &count);
    return count;
}

// Adds entry at the front while the table holds fewer than max entries.
bool AddFront(UTL_varray_type* table, std::uint32_t max, const void* entry)
{
    // With a limit of 16, a table of 15 still takes an entry and a table of 16 refuses it.
    if (TableCount(table) >= max)
        return false;
    UTL_varray_lock(table);
    UTL_varray_insert(table, nullptr, entry);
    UTL_varray_unlock(table);
    return true;
}
} // namespace

void channel_element_init(void* element)
{
    std::memset(element, 0, sizeof(rsd_channel_type));
}

bool channel_get(rsd_file_type* file, const RSD_data_info_type* key, rsd_channel_type* channel)
{
    if (rsd_clbks_get(key->id) == nullptr)
        return false;
    if (const void* found = FindInTable(&file->channels, key))
    {
        std::memcpy(channel, found, sizeof *channel);
        return true;
    }
    // A new cursor starts with both offsets at 0, meaning no chunk yet: chunks begin only after
    // the header region.
    rsd_channel_type entry{};
    entry.data_info = *key;
    if (!AddFront(&file->channels, file->max_channel_count, &entry))
        return false;
    // Taken from the table again instead of being incremented, so the handle's count cannot drift
    // from the real number of cursors.
    file->channel_count = TableCount(&file->channels);
    *channel = entry;
    return true;
}

bool channel_update(rsd_file_type* file, const rsd_channel_type* channel)
{
    // An unknown channel is not an error: nothing is stored and the result is still true.
    void* found = FindInTable(&file->channels, &channel->data_info);
    if (found == nullptr)
        return true;
    auto* stored = static_cast<rsd_channel_type*>(found);
    // The comparison has to come before the assignment, which overwrites the old offset.
    const bool moved = stored->first_chunk_offset != channel->first_chunk_offset;
    *stored = *channel;
    // The header records where a channel starts, not where its cursor stands. Stepping from chunk
    // to chunk thus costs no header write.
    if (moved)
        rsd_data_file_header_update(file, &channel->data_info);
    return true;
}

bool channel_info_get(rsd_file_header_type* header, const RSD_data_info_type* key,
                      rsd_channel_information_type* info)
{
    const rsd_data_file_clbk_type* clbks = rsd_clbks_get(key->id);
    if (clbks == nullptr)
        return false;
    if (const void* found = FindInTable(&header->channel_information_array, key))
    {
        // A bytewise copy: anything the entry refers to by pointer stays shared with the header's
        // table.
        std::memcpy(info, found, sizeof *info);
        return true;
    }
    rsd_channel_information_type entry{};
    entry.data_info = *key;
    // The hook is optional; without it the properties stay zeroed. It runs before the insertion so
    // that the stored entry and the caller's copy both start from the initialised properties.
    if (clbks->prop_chan_info_init != nullptr)
        clbks->prop_chan_info_init(&entry.prop_chan_info);
    if (!AddFront(&header->channel_information_array, header->max_channel_count, &entry))
        return false;
    header->channel_count = TableCount(&header->channel_information_array);
    *info = entry;
    return true;
}

bool channel_info_update(rsd_file_header_type* header, const rsd_channel_information_type* info)
{
    if (void* found = FindInTable(&header->channel_information_array, &info->data_info))
        std::memcpy(found, info, sizeof *info);
    return true;
}

bool rsd_data_channel_get_by_index(const rsd_file_type* file, std::uint32_t index,
                                   rsd_channel_type* channel)
{
    void* element = nullptr;
    // The null tests stand first because the lookup takes the address of a member of file.
    if (file == nullptr || channel == nullptr ||
        !UTL_varray_get_by_index(&file->channels, index, &element))
        return false;
    std::memcpy(channel, element, sizeof *channel);
    return true;
}

bool rsd_data_open(const char*, rsd_file_type* file)
{
    if (file == nullptr)
        return false;
    // get_chunk_footer uses this value to recognise the first chunk, so the handle must be opened
    // before stepping backwards.
    file->header_size = gcRsdHeaderRegionSize;
    rsd_file_header_type header{};
    if (!rsd_data_file_header_read(file, &header))
        return false;
    // The header's count is only a claim: the table is sized from the channels really decoded.
    const std::uint32_t count =
        std::min(header.channel_count, TableCount(&header.channel_information_array));
    // Provisional: channel_get sets it again whenever it adds a cursor. If two header entries
    // match the same channel, it is 2 here and 1 after the loop.
    file->channel_count = count;
    // The table's own limit, max_channel_count, is not set here; the caller must have filled it
    // in, since channel_get adds no cursor beyond it.
    bool ok = UTL_varray_init(&file->channels, 3, count, sizeof(rsd_channel_type),
                              channel_element_init, nullptr) != 0;
    for (std::uint32_t i = 0; ok && i < count; ++i)
    {
        rsd_channel_information_type info{};
        rsd_channel_type channel{};
        ok = rsd_data_file_channel_info_get_by_index(&header, i, &info) &&
             channel_get(file, &info.data_info, &channel);
        if (ok)
        {
            // Both offsets point at the channel's first chunk, so reading starts there.
            // rsd_data_file_next_chunk_get would step over it; rsd_data_file_current_chunk_get
            // reads it.
            channel.first_chunk_offset = info.first_chunk_offset;
            channel.current_chunk_offset = info.first_chunk_offset;
            ok = channel_update(file, &channel);
        }
    }
    // Reached on success and failure alike, since the decoded header owns its contents once the
    // read has succeeded.
    rsd_file_header_deinit(&header);
    return ok;
}

bool rsd_data_close(rsd_file_type* file)
{
    // Releases the cursors only; no header is written at this point.
    return file != nullptr && UTL_varray_free(&file->channels) != 0;
}
