#pragma once
// A heap of fixed-size blocks over a caller's buffer: allocation and release in constant time,
// without the system allocator, so that the routing engine bounds its memory by the buffer.
// The first blocks hold the used-block bitmap (bit b % 8 of byte b / 8 for block b); a freed
// block holds the numbers of the previous and next freed blocks in its first two 32-bit words
// (0: none; block 0 is always a bitmap block). Freed blocks are reused last in, first out, and
// after them the blocks never yet handed out, in address order. Those are not touched until
// they are handed out, so that preparing the heap costs the bitmap, not the buffer.
// Nothing here throws; the heap belongs to one thread at a time.

#include <cstdint>

struct mdb_blk_heap_wa_type
{
    std::uint8_t* buffer;
    std::uint32_t buffer_size;
    std::uint32_t block_size; // at least 8
    std::uint32_t free_blocks;
    std::uint32_t total_blocks;
    std::uint32_t bitmap_blocks;
    std::uint32_t min_free_blocks; // the fewest free blocks seen: the peak use
    std::uint32_t first_free;      // the freed blocks' list; 0: none
    std::uint32_t fresh_first;     // the blocks never handed out: fresh_first to fresh_end - 1
    std::uint32_t fresh_end;
};

// Prepares the heap over the buffer (block size raised to 8). 1 for a null heap or buffer, 2
// when the buffer holds fewer than two blocks, else 0.
[[nodiscard]] int mdb_create_blk_heap(mdb_blk_heap_wa_type* heap, void* buffer,
                                      std::uint32_t bufferSize, std::uint32_t blockSize);

// A free block (its contents as they were), or null when none is left.
void* mdb_blk_heap_alloc(mdb_blk_heap_wa_type* heap);

// Returns a block. A pointer that is not the start of a used block of this heap (a block freed
// already, a bitmap block, a pointer outside the buffer) is ignored.
void mdb_blk_heap_free(mdb_blk_heap_wa_type* heap, void* block);

// Takes the free blocks among the count blocks from first on (within the heap) out of use, as
// though allocated; blocks of the range in use stay as they are.
void mdb_blk_heap_reserve(mdb_blk_heap_wa_type* heap, std::uint32_t first, std::uint32_t count);

// Shrinks the heap to the new buffer size: 1 when the size is larger than the current one; 2,
// with the heap unchanged, when a block at or beyond the new end is in use or fewer blocks
// would remain than are in use; else 0.
[[nodiscard]] int mdb_resize_heap(mdb_blk_heap_wa_type* heap, std::uint32_t newSize);
