/*
 * Hands out numbered handles for heap blocks and keeps the blocks in one table for the whole
 * process. Calls look a handle up under the table's mutex, and 0 stands for no block. A
 * replaceable check can refuse a size before the heap is asked.
 */
#include "SNR/impl/RSD/tsk_mem.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
struct Entry_t
{
    std::uint32_t size = 0;
    void* block = nullptr;
    bool used = false;
};

struct Table_t
{
    std::mutex mutex;
    std::vector<Entry_t> entries; // handle h is entries[h - 1]
    // Freed numbers are given out again, the latest first, so a copy of a freed handle may later
    // name another block.
    std::vector<TSK_mem_hndl_type> freeHandles;
    // Equals the number of entries minus the number of free handles.
    std::uint32_t live = 0;
};

// Handles run from 1 to 0xFFFFFFFE.
constexpr std::uint64_t gcMaxHandles = 0xFFFFFFFEu;

std::atomic<TSK_mem_heap_check_type> sHeapCheck{nullptr};

Table_t& Table()
{
    static Table_t table;
    return table;
}

bool HeapAccepts(std::uint64_t size)
{
    const TSK_mem_heap_check_type check = sHeapCheck.load();
    return check == nullptr || check(size);
}

// The entry of a live handle, or null; the table's mutex is held.
Entry_t* Find(Table_t& table, TSK_mem_hndl_type hndl)
{
    if (hndl == 0 || hndl > table.entries.size() || !table.entries[hndl - 1].used)
        return nullptr;
    return &table.entries[hndl - 1];
}
} // namespace

TSK_mem_hndl_type TSK_mem_allocate(std::uint32_t size, std::uint32_t, TSK_mem_hndl_type* hndl)
{
    TSK_mem_hndl_type result = 0;
    // A size of 0 still takes one byte, so that a null block can only mean a refusal. The recorded
    // size stays 0.
    void* block = HeapAccepts(size) ? std::malloc(size == 0 ? 1 : size) : nullptr;
    if (block != nullptr)
    {
        Table_t& table = Table();
        const std::lock_guard lock(table.mutex);
        if (!table.freeHandles.empty())
        {
            result = table.freeHandles.back();
            table.freeHandles.pop_back();
        }
        else if (table.entries.size() < gcMaxHandles)
        {
            table.entries.emplace_back();
            result = static_cast<TSK_mem_hndl_type>(table.entries.size());
        }
        if (result != 0)
        {
            table.entries[result - 1] = Entry_t{size, block, true};
            ++table.live;
        }
    }
    // Reached with a block only when the handles have run out; otherwise the block is null and
    // free does nothing.
    if (result == 0)
        std::free(block);
    if (hndl != nullptr)
        *hndl = result;
    return result;
}

void TSK_mem_free(TSK_mem_hndl_type* hndl)
{
    if (hndl == nullptr)
        return;
    void* block = nullptr;
    {
        Table_t& table = Table();
        const std::lock_guard lock(table.mutex);
        if (Entry_t* entry = Find(table, *hndl))
        {
            // The entry is emptied under the mutex and the block freed after it is released.
            block = entry->block;
            *entry = Entry_t{};
            table.freeHandles.push_back(*hndl);
            --table.live;
        }
    }
    std::free(block);
    *hndl = 0;
}

void* TSK_mem_lock(TSK_mem_hndl_type hndl)
{
    Table_t& table = Table();
    const std::lock_guard lock(table.mutex);
    const Entry_t* entry = Find(table, hndl);
    // The pointer holds until the handle is reallocated or freed. Locking pins nothing, so
    // unlocking has nothing to do.
    return entry == nullptr ? nullptr : entry->block;
}

void TSK_mem_unlock(TSK_mem_hndl_type) {}

std::uint32_t TSK_mem_get_size(TSK_mem_hndl_type hndl)
{
    Table_t& table = Table();
    const std::lock_guard lock(table.mutex);
    const Entry_t* entry = Find(table, hndl);
    return entry == nullptr ? 0 : entry->size;
}

std::uint8_t TSK_mem_reallocate(TSK_mem_hndl_type hndl, std::uint32_t size, std::uint32_t)
{
    Table_t& table = Table();
    const std::lock_guard lock(table.mutex);
    Entry_t* entry = Find(table, hndl);
    // The check runs here with the mutex held, so it must not call back into these functions.
    if (entry == nullptr || entry->block == nullptr || !HeapAccepts(size))
        return 0;
    // A failed realloc leaves the old block valid, so the entry is updated only after success.
    void* block = std::realloc(entry->block, size == 0 ? 1 : size);
    if (block == nullptr)
        return 0;
    entry->block = block;
    entry->size = size;
    return 1;
}

std::uint32_t TSK_mem_count()
{
    Table_t& table = Table();
    const std::lock_guard lock(table.mutex);
    return table.live;
}

void TSK_mem_set_heap_check(TSK_mem_heap_check_type check)
{
    sHeapCheck.store(check);
}
