// varray: a count, then the elements back to back.
#include "SNR/impl/RSD/ddf_field.h"
#include "SNR/impl/RSD/ddf_formats.h"
#include "SNR/impl/RSD/utl_varray.h"

#include <cstdio>

namespace
{
const DDF_varray_serializer_info_type* Array(const void* info)
{
    return static_cast<const DDF_varray_serializer_info_type*>(info);
}

// The array of a record that holds one, or null.
UTL_varray_type* Held(const void* record, std::uint32_t size)
{
    auto* array = static_cast<UTL_varray_type*>(const_cast<void*>(record));
    return size == sizeof(UTL_varray_type) && array->handle != 0 ? array : nullptr;
}

std::uint32_t VarrayCount(const UTL_varray_type* array)
{
    std::uint32_t count = 0;
    UTL_varray_get_count(array, &count);
    return count;
}

void* VarrayElement(const UTL_varray_type* array, std::uint32_t index)
{
    void* element = nullptr;
    UTL_varray_get_by_index(array, index, &element);
    return element;
}

// Finalises the first count elements and frees the array.
DDF_rcode_t32 Release(const DDF_varray_serializer_info_type* info, UTL_varray_type* array,
                      std::uint32_t count)
{
    const DDF_format_hndl_type handle = ddf_get_format_handle(info->element);
    DDF_rcode_t32 rc = 0;
    for (std::uint32_t i = 0; i < count && rc == 0; ++i)
        rc = DDF_deinit(handle, VarrayElement(array, i), info->element_size);
    UTL_varray_free(array);
    return rc;
}

DDF_rcode_t32 varray_init(const void* info, void* record, std::uint32_t size)
{
    if (size != sizeof(UTL_varray_type))
        return 1;
    return UTL_varray_init(static_cast<UTL_varray_type*>(record), 3, 0, Array(info)->element_size,
                           nullptr, nullptr)
               ? 0
               : 1;
}

DDF_rcode_t32 varray_deinit(const void* info, void* record, std::uint32_t size)
{
    UTL_varray_type* array = Held(record, size);
    if (array == nullptr)
        return 1;
    return Release(Array(info), array, VarrayCount(array));
}

DDF_rcode_t32 varray_serialize(const void* info, const void* record, std::uint32_t size,
                               std::uint8_t* buffer, std::uint64_t buffer_bits,
                               std::uint64_t position, std::uint64_t* bits)
{
    const auto* varray = Array(info);
    *bits = 0;
    const UTL_varray_type* array = Held(record, size);
    if (array == nullptr || VarrayCount(array) > varray->max_count)
        return 1;
    const std::uint32_t count = VarrayCount(array);
    const DDF_format_hndl_type handle = ddf_get_format_handle(varray->element);
    std::uint64_t at = position;
    DDF_rcode_t32 rc = ddf_uvint32_write(buffer, buffer_bits, &at, count);
    for (std::uint32_t i = 0; i < count && rc == 0; ++i)
    {
        std::uint64_t written = 0;
        std::uint64_t expected = 0;
        rc = DDF_serialize_ex(handle, VarrayElement(array, i), varray->element_size, buffer,
                              buffer_bits, at, &written);
        if (rc == 0)
            rc = DDF_serialized_size_ex(handle, VarrayElement(array, i), varray->element_size,
                                        &expected);
        if (rc == 0 && written != expected)
            rc = 1;
        at += written;
    }
    if (rc != 0)
        return rc;
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 varray_serialized_size(const void* info, const void* record, std::uint32_t size,
                                     std::uint64_t* bits)
{
    const auto* varray = Array(info);
    *bits = 0;
    const UTL_varray_type* array = Held(record, size);
    if (array == nullptr)
        return 1;
    const std::uint32_t count = VarrayCount(array);
    const DDF_format_hndl_type handle = ddf_get_format_handle(varray->element);
    std::uint64_t total = ddf_uvint32_bits(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint64_t part = 0;
        const DDF_rcode_t32 rc =
            DDF_serialized_size_ex(handle, VarrayElement(array, i), varray->element_size, &part);
        if (rc != 0)
            return rc;
        total += part;
    }
    *bits = total;
    return 0;
}

DDF_rcode_t32 varray_deserialize(const void* info, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t position, void* record,
                                 std::uint32_t size, std::uint64_t* bits)
{
    const auto* varray = Array(info);
    *bits = 0;
    if (size != sizeof(UTL_varray_type))
        return 1;
    std::uint64_t at = position;
    std::uint32_t count = 0;
    const DDF_rcode_t32 rc = ddf_uvint32_read(data, data_bits, &at, &count);
    if (rc != 0)
        return rc;
    // Every element takes at least one bit: a count above the bits left is damage, refused
    // before the array is made.
    if (count > varray->max_count || count > data_bits - at)
        return 1;
    auto* array = static_cast<UTL_varray_type*>(record);
    if (!UTL_varray_init(array, 3, count, varray->element_size, nullptr, nullptr))
        return 1;
    const DDF_format_hndl_type handle = ddf_get_format_handle(varray->element);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint64_t read = 0;
        const DDF_rcode_t32 failed = DDF_deserialize_ex(
            handle, data, data_bits, at, VarrayElement(array, i), varray->element_size, &read);
        if (failed != 0)
        {
            Release(varray, array, i);
            return failed;
        }
        at += read;
    }
    *bits = at - position;
    return 0;
}

DDF_rcode_t32 varray_print(const void* info, const void* record, std::uint32_t size,
                           const char* name, std::uint32_t level, DDF_printer_type printer)
{
    const auto* varray = Array(info);
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_OPEN, level, name, nullptr);
    const UTL_varray_type* array = Held(record, size);
    DDF_rcode_t32 rc = array == nullptr ? 1 : 0;
    const DDF_format_hndl_type handle = ddf_get_format_handle(varray->element);
    for (std::uint32_t i = 0; rc == 0 && i < VarrayCount(array); ++i)
    {
        char element[24];
        std::snprintf(element, sizeof element, "[%u ]", i);
        rc = DDF_print_ex(handle, VarrayElement(array, i), varray->element_size, element, level + 1,
                          printer);
    }
    if (printer != nullptr)
        printer(DDF_PRINTER_OUTPUT_CLOSE, level, name, nullptr);
    return rc;
}
} // namespace

const DDF_serializer_functions_type DDF_varray_serializer_functions = {
    varray_init,        varray_deinit, varray_serialize, varray_serialized_size,
    varray_deserialize, varray_print,  nullptr,          nullptr};
