#include "UNT/MDB/core/mdb_BlockHeap.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
constexpr std::uint32_t gcHeapMinBlockSize = 8;

// The block's first (previous) and second (next) word.
std::uint8_t* HeapBlock(const mdb_blk_heap_wa_type* heap, std::uint32_t block)
{
    return heap->buffer + std::size_t{block} * heap->block_size;
}

std::uint32_t HeapLink(const mdb_blk_heap_wa_type* heap, std::uint32_t block, int word)
{
    std::uint32_t value;
    std::memcpy(&value, HeapBlock(heap, block) + word * 4, sizeof value);
    return value;
}

void HeapSetLink(mdb_blk_heap_wa_type* heap, std::uint32_t block, int word, std::uint32_t value)
{
    std::memcpy(HeapBlock(heap, block) + word * 4, &value, sizeof value);
}

constexpr int gcHeapPrevious = 0;
constexpr int gcHeapNext = 1;

bool HeapIsUsed(const mdb_blk_heap_wa_type* heap, std::uint32_t block)
{
    return (heap->buffer[block / 8] >> (block % 8) & 1) != 0;
}

void HeapMark(mdb_blk_heap_wa_type* heap, std::uint32_t block, bool used)
{
    const auto bit = static_cast<std::uint8_t>(1u << (block % 8));
    if (used)
        heap->buffer[block / 8] |= bit;
    else
        heap->buffer[block / 8] &= static_cast<std::uint8_t>(~bit);
}
// Takes a block out of the freed list.
void HeapUnlink(mdb_blk_heap_wa_type* heap, std::uint32_t block)
{
    const std::uint32_t previous = HeapLink(heap, block, gcHeapPrevious);
    const std::uint32_t next = HeapLink(heap, block, gcHeapNext);
    if (previous == 0)
        heap->first_free = next;
    else
        HeapSetLink(heap, previous, gcHeapNext, next);
    if (next != 0)
        HeapSetLink(heap, next, gcHeapPrevious, previous);
}

// Puts the fresh blocks below the given one at the end of the freed list, in address order:
// the order in which they are handed out stays as it was.
void HeapFreshToList(mdb_blk_heap_wa_type* heap, std::uint32_t below)
{
    std::uint32_t tail = heap->first_free;
    while (tail != 0 && HeapLink(heap, tail, gcHeapNext) != 0)
        tail = HeapLink(heap, tail, gcHeapNext);
    for (std::uint32_t b = heap->fresh_first; b < below; tail = b++)
    {
        HeapSetLink(heap, b, gcHeapPrevious, tail);
        HeapSetLink(heap, b, gcHeapNext, 0);
        if (tail == 0)
            heap->first_free = b;
        else
            HeapSetLink(heap, tail, gcHeapNext, b);
    }
    heap->fresh_first = below;
}
} // namespace

int mdb_create_blk_heap(mdb_blk_heap_wa_type* heap, void* buffer, std::uint32_t bufferSize,
                        std::uint32_t blockSize)
{
    if (heap == nullptr || buffer == nullptr)
        return MDB_STATUS_FAILURE;
    const std::uint32_t block = std::max(blockSize, gcHeapMinBlockSize);
    if (std::uint64_t{block} * 2 > bufferSize)
        return MDB_STATUS_LIMIT;
    heap->buffer = static_cast<std::uint8_t*>(buffer);
    heap->buffer_size = bufferSize;
    heap->block_size = block;
    heap->total_blocks = bufferSize / block;
    const std::uint32_t bitmapBytes = (heap->total_blocks + 7) / 8;
    heap->bitmap_blocks = (bitmapBytes + block - 1) / block;
    heap->free_blocks = heap->total_blocks - heap->bitmap_blocks;
    heap->min_free_blocks = heap->free_blocks;
    std::memset(heap->buffer, 0, std::size_t{heap->bitmap_blocks} * block);
    for (std::uint32_t b = 0; b < heap->bitmap_blocks; ++b)
        HeapMark(heap, b, true);
    heap->first_free = 0;
    heap->fresh_first = heap->bitmap_blocks;
    heap->fresh_end = heap->total_blocks;
    return MDB_STATUS_SUCCESS;
}

void* mdb_blk_heap_alloc(mdb_blk_heap_wa_type* heap)
{
    std::uint32_t block = heap->first_free;
    if (block != 0)
    {
        const std::uint32_t next = HeapLink(heap, block, gcHeapNext);
        heap->first_free = next;
        if (next != 0)
            HeapSetLink(heap, next, gcHeapPrevious, 0);
    }
    else if (heap->fresh_first < heap->fresh_end)
        block = heap->fresh_first++;
    else
        return nullptr;
    HeapMark(heap, block, true);
    --heap->free_blocks;
    heap->min_free_blocks = std::min(heap->min_free_blocks, heap->free_blocks);
    return HeapBlock(heap, block);
}

void mdb_blk_heap_free(mdb_blk_heap_wa_type* heap, void* block)
{
    const auto* address = static_cast<const std::uint8_t*>(block);
    if (address < heap->buffer)
        return;
    const auto offset = static_cast<std::size_t>(address - heap->buffer);
    if (offset % heap->block_size != 0 || offset / heap->block_size >= heap->total_blocks)
        return;
    const auto number = static_cast<std::uint32_t>(offset / heap->block_size);
    if (number < heap->bitmap_blocks || !HeapIsUsed(heap, number))
        return;
    HeapSetLink(heap, number, gcHeapPrevious, 0);
    HeapSetLink(heap, number, gcHeapNext, heap->first_free);
    if (heap->first_free != 0)
        HeapSetLink(heap, heap->first_free, gcHeapPrevious, number);
    heap->first_free = number;
    ++heap->free_blocks;
    HeapMark(heap, number, false);
}

void mdb_blk_heap_reserve(mdb_blk_heap_wa_type* heap, std::uint32_t first, std::uint32_t count)
{
    const std::uint32_t last = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{first} + count, heap->total_blocks));
    // The fresh blocks of the range first, so that the fresh ones left stay one run.
    const std::uint32_t from = std::max(first, heap->fresh_first);
    const std::uint32_t to = std::min(last, heap->fresh_end);
    if (from < to)
    {
        if (from > heap->fresh_first && to < heap->fresh_end)
            HeapFreshToList(heap, from);
        if (from == heap->fresh_first)
            heap->fresh_first = to;
        else
            heap->fresh_end = from;
        for (std::uint32_t b = from; b < to; ++b)
            HeapMark(heap, b, true);
        heap->free_blocks -= to - from;
    }
    // The others of the range not in use are freed blocks.
    for (std::uint32_t b = first; b < last; ++b)
        if (!HeapIsUsed(heap, b))
        {
            HeapUnlink(heap, b);
            HeapMark(heap, b, true);
            --heap->free_blocks;
        }
    heap->min_free_blocks = std::min(heap->min_free_blocks, heap->free_blocks);
}

int mdb_resize_heap(mdb_blk_heap_wa_type* heap, std::uint32_t newSize)
{
    if (newSize > heap->buffer_size)
        return MDB_STATUS_FAILURE;
    const std::uint32_t newTotal = newSize / heap->block_size;
    if (newTotal < heap->total_blocks - heap->free_blocks)
        return MDB_STATUS_LIMIT;
    for (std::uint32_t b = newTotal; b < heap->total_blocks; ++b)
    {
        if (HeapIsUsed(heap, b))
            return MDB_STATUS_LIMIT;
    }
    // Every block cut off is free: unlink each from the freed list, and cut the fresh blocks.
    for (std::uint32_t b = heap->first_free; b != 0;)
    {
        const std::uint32_t next = HeapLink(heap, b, gcHeapNext);
        if (b >= newTotal)
            HeapUnlink(heap, b);
        b = next;
    }
    heap->fresh_end = std::max(heap->fresh_first, std::min(heap->fresh_end, newTotal));
    heap->free_blocks -= heap->total_blocks - newTotal;
    heap->total_blocks = newTotal;
    heap->buffer_size = newSize;
    heap->min_free_blocks = std::min(heap->min_free_blocks, heap->free_blocks);
    return MDB_STATUS_SUCCESS;
}
