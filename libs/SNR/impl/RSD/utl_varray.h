#pragma once
// A growable array of fixed-size elements in one memory-handle block: a header, then the
// elements back to back. The count only grows. Lock and unlock are no-ops that callers bracket
// their reads and changes with. Results are 1 (true) or 0 (false).

#include "SNR/impl/RSD/tsk_mem.h"

#include <cstdint>

struct UTL_varray_type
{
    void* address; // the block (header first); moves when the array grows
    TSK_mem_hndl_type handle;
};

using UTL_varray_elem_func_type = void (*)(void* element);
using UTL_varray_match_func_type = std::uint8_t (*)(void* user_data, const void* element);

// Creates an array of count elements, each passed to init in index order, or zeroed when init
// is null. 0, leaving *array unchanged, for a null array, an element size of 0, a block above
// 2^32 - 1 bytes or a refused allocation.
std::uint8_t UTL_varray_init(UTL_varray_type* array, std::uint32_t pool, std::uint32_t count,
                             std::uint32_t element_size, UTL_varray_elem_func_type init,
                             UTL_varray_elem_func_type finalize);
// Passes each element to the finaliser, frees the block; the handle becomes 0.
std::uint8_t UTL_varray_free(UTL_varray_type* array);
std::uint8_t UTL_varray_get_count(const UTL_varray_type* array, std::uint32_t* count);
// 0, the output untouched, when index is not below the count.
std::uint8_t UTL_varray_get_by_index(const UTL_varray_type* array, std::uint32_t index,
                                     void** element);
// Element 0; 0, the output untouched, on an empty array.
std::uint8_t UTL_varray_get_raw_pointer(const UTL_varray_type* array, void** element);
// Inserts a copy of the element size bytes at source after anchor (an element's address), or
// at index 0 when anchor is null. Halts (glo::Assert) on an anchor that is not an element's
// address and when the array cannot grow. Element addresses taken before are invalid after.
std::uint8_t UTL_varray_insert(UTL_varray_type* array, const void* anchor, const void* source);
// Adds count elements prepared as creation does. 0 with the array unchanged when the block
// would pass 2^32 - 1 bytes or the heap refuses.
std::uint8_t UTL_varray_grow(UTL_varray_type* array, std::uint32_t count);
// The first element that match accepts, in index order (its address to *element when given).
std::uint8_t UTL_varray_search(const UTL_varray_type* array, UTL_varray_match_func_type match,
                               void* user_data, void** element);
std::uint8_t UTL_varray_lock(UTL_varray_type* array);
std::uint8_t UTL_varray_unlock(UTL_varray_type* array);
