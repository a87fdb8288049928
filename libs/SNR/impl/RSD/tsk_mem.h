#pragma once
// Memory handles: unsigned 32-bit numbers naming heap blocks, kept in one process-wide table
// behind a mutex. 0 is no handle. A block moves only when it is reallocated.

#include <cstdint>

using TSK_mem_hndl_type = std::uint32_t;

// Allocates a handle and a block of size bytes; the pool is ignored. Returns the handle and
// stores it in *hndl when given; 0 (stored too) when the heap refuses.
TSK_mem_hndl_type TSK_mem_allocate(std::uint32_t size, std::uint32_t pool, TSK_mem_hndl_type* hndl);
// Frees the block and the handle when *hndl is not 0; always sets *hndl to 0.
void TSK_mem_free(TSK_mem_hndl_type* hndl);
// The block's address; null for 0, an unknown handle or a handle without block.
void* TSK_mem_lock(TSK_mem_hndl_type hndl);
void TSK_mem_unlock(TSK_mem_hndl_type hndl);
// The block's size in bytes; 0 for 0 or an unknown handle.
std::uint32_t TSK_mem_get_size(TSK_mem_hndl_type hndl);
// Resizes the block keeping its contents up to the smaller size; 1 on success. 0 for handle 0,
// an unknown handle or one without block. When the heap refuses, the old block and its size
// stay (realloc semantics) and the result is 0.
std::uint8_t TSK_mem_reallocate(TSK_mem_hndl_type hndl, std::uint32_t size, std::uint32_t pool);

// The number of live handles (leak checks).
std::uint32_t TSK_mem_count();
// A check asked before every allocation and reallocation with the size in bytes; false
// refuses it as the heap would. Null (the default) accepts everything.
using TSK_mem_heap_check_type = bool (*)(std::uint64_t size);
void TSK_mem_set_heap_check(TSK_mem_heap_check_type check);
