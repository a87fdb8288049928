#include "SNR/impl/RSD/utl_varray.h"

#include "GLO/glo_Assert.h"

#include <cstring>

namespace
{
struct Header_t
{
    std::uint32_t count;
    std::uint32_t elementSize;
    UTL_varray_elem_func_type init;
    UTL_varray_elem_func_type finalize;
    std::uint32_t pool;
};

// Elements start at a multiple of 16 bytes from the block.
constexpr std::uint64_t gcHeaderSize = (sizeof(Header_t) + 15) / 16 * 16;
constexpr std::uint64_t gcMaxBlock = 0xFFFFFFFFu;

Header_t* HeaderOf(const UTL_varray_type* array)
{
    return static_cast<Header_t*>(array->address);
}

unsigned char* Element(const UTL_varray_type* array, std::uint64_t index)
{
    return static_cast<unsigned char*>(array->address) + gcHeaderSize +
           index * HeaderOf(array)->elementSize;
}

void Prepare(const UTL_varray_type* array, std::uint32_t first, std::uint32_t count)
{
    const Header_t* header = HeaderOf(array);
    if (header->init == nullptr)
        std::memset(Element(array, first), 0, std::uint64_t{count} * header->elementSize);
    else
        for (std::uint32_t i = 0; i < count; ++i)
            header->init(Element(array, std::uint64_t{first} + i));
}
} // namespace

std::uint8_t UTL_varray_init(UTL_varray_type* array, std::uint32_t pool, std::uint32_t count,
                             std::uint32_t element_size, UTL_varray_elem_func_type init,
                             UTL_varray_elem_func_type finalize)
{
    if (array == nullptr || element_size == 0)
        return 0;
    const std::uint64_t size = gcHeaderSize + std::uint64_t{count} * element_size;
    if (size > gcMaxBlock)
        return 0;
    const TSK_mem_hndl_type handle =
        TSK_mem_allocate(static_cast<std::uint32_t>(size), pool, nullptr);
    if (handle == 0)
        return 0;
    const UTL_varray_type created{TSK_mem_lock(handle), handle};
    *HeaderOf(&created) = Header_t{count, element_size, init, finalize, pool};
    Prepare(&created, 0, count);
    *array = created;
    return 1;
}

std::uint8_t UTL_varray_free(UTL_varray_type* array)
{
    const Header_t* header = HeaderOf(array);
    if (header != nullptr && header->finalize != nullptr)
        for (std::uint32_t i = 0; i < header->count; ++i)
            header->finalize(Element(array, i));
    TSK_mem_free(&array->handle);
    array->address = nullptr;
    return 1;
}

std::uint8_t UTL_varray_get_count(const UTL_varray_type* array, std::uint32_t* count)
{
    *count = array->address == nullptr ? 0 : HeaderOf(array)->count;
    return 1;
}

std::uint8_t UTL_varray_get_by_index(const UTL_varray_type* array, std::uint32_t index,
                                     void** element)
{
    if (array->address == nullptr || index >= HeaderOf(array)->count)
        return 0;
    *element = Element(array, index);
    return 1;
}

std::uint8_t UTL_varray_get_raw_pointer(const UTL_varray_type* array, void** element)
{
    return UTL_varray_get_by_index(array, 0, element);
}

std::uint8_t UTL_varray_grow(UTL_varray_type* array, std::uint32_t count)
{
    const Header_t* header = HeaderOf(array);
    if (header == nullptr)
        return 0;
    const std::uint64_t total = std::uint64_t{header->count} + count;
    const std::uint64_t size = gcHeaderSize + total * header->elementSize;
    if (size > gcMaxBlock ||
        !TSK_mem_reallocate(array->handle, static_cast<std::uint32_t>(size), header->pool))
        return 0;
    array->address = TSK_mem_lock(array->handle);
    const std::uint32_t first = HeaderOf(array)->count;
    HeaderOf(array)->count = static_cast<std::uint32_t>(total);
    Prepare(array, first, count);
    return 1;
}

std::uint8_t UTL_varray_insert(UTL_varray_type* array, const void* anchor, const void* source)
{
    std::uint32_t position = 0;
    if (anchor != nullptr)
    {
        const Header_t* header = HeaderOf(array);
        glo::Assert(header != nullptr, __FILE__, __LINE__);
        const auto* first = Element(array, 0);
        const auto* at = static_cast<const unsigned char*>(anchor);
        glo::Assert(at >= first, __FILE__, __LINE__);
        const std::uint64_t distance = static_cast<std::uint64_t>(at - first);
        glo::Assert(distance % header->elementSize == 0 &&
                        distance / header->elementSize < header->count,
                    __FILE__, __LINE__);
        position = static_cast<std::uint32_t>(distance / header->elementSize + 1);
    }
    glo::Assert(UTL_varray_grow(array, 1) != 0, __FILE__, __LINE__);
    const Header_t* header = HeaderOf(array);
    const std::uint64_t moved = std::uint64_t{header->count - 1 - position} * header->elementSize;
    std::memmove(Element(array, std::uint64_t{position} + 1), Element(array, position), moved);
    std::memcpy(Element(array, position), source, header->elementSize);
    return 1;
}

std::uint8_t UTL_varray_search(const UTL_varray_type* array, UTL_varray_match_func_type match,
                               void* user_data, void** element)
{
    if (match == nullptr || array->address == nullptr)
        return 0;
    for (std::uint32_t i = 0; i < HeaderOf(array)->count; ++i)
        if (match(user_data, Element(array, i)))
        {
            if (element != nullptr)
                *element = Element(array, i);
            return 1;
        }
    return 0;
}

std::uint8_t UTL_varray_lock(UTL_varray_type*)
{
    return 1;
}

std::uint8_t UTL_varray_unlock(UTL_varray_type*)
{
    return 1;
}
