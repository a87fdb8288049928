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
    // The free list in address order.
    for (std::uint32_t b = heap->bitmap_blocks; b < heap->total_blocks; ++b)
    {
        HeapSetLink(heap, b, gcHeapPrevious, b == heap->bitmap_blocks ? 0 : b - 1);
        HeapSetLink(heap, b, gcHeapNext, b + 1 == heap->total_blocks ? 0 : b + 1);
    }
    heap->first_free = heap->free_blocks == 0 ? 0 : heap->bitmap_blocks;
    return MDB_STATUS_SUCCESS;
}

void* mdb_blk_heap_alloc(mdb_blk_heap_wa_type* heap)
{
    const std::uint32_t block = heap->first_free;
    if (block == 0)
        return nullptr;
    HeapMark(heap, block, true);
    const std::uint32_t next = HeapLink(heap, block, gcHeapNext);
    heap->first_free = next;
    if (next != 0)
        HeapSetLink(heap, next, gcHeapPrevious, 0);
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
    // Every block cut off is free: unlink each from the free list.
    for (std::uint32_t b = heap->first_free; b != 0;)
    {
        const std::uint32_t next = HeapLink(heap, b, gcHeapNext);
        if (b >= newTotal)
        {
            const std::uint32_t previous = HeapLink(heap, b, gcHeapPrevious);
            if (previous == 0)
                heap->first_free = next;
            else
                HeapSetLink(heap, previous, gcHeapNext, next);
            if (next != 0)
                HeapSetLink(heap, next, gcHeapPrevious, previous);
        }
        b = next;
    }
    heap->free_blocks -= heap->total_blocks - newTotal;
    heap->total_blocks = newTotal;
    heap->buffer_size = newSize;
    heap->min_free_blocks = std::min(heap->min_free_blocks, heap->free_blocks);
    return MDB_STATUS_SUCCESS;
}
