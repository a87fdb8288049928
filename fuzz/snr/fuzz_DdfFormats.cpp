// The first byte picks one of the serializer's test descriptor trees, the rest is decoded. A
// decoded record whose size can be taken encodes to exactly that size; every record is
// finalised, and no memory handle outlives the input.
#include "fuzz_Target.h"

#include "SNR/impl/RSD/ddf_pub.h"
#include "SNR/impl/RSD/tests/ddf_TestTrees.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

KELVANE_FUZZ_TARGET(DdfFormats, data, size)
{
    if (size == 0 || size > 0xFFFFFFFFu)
        return 0;
    const std::uint32_t before = TSK_mem_count();
    const ddftest::Tree_t& tree = ddftest::gcTrees[data[0] % std::size(ddftest::gcTrees)];
    const DDF_format_hndl_type handle = ddf_get_format_handle(tree.serializer);
    alignas(16) std::uint8_t record[256] = {};
    if (DDF_deserialize(handle, data + 1, static_cast<std::uint32_t>(size - 1), record,
                        tree.recordSize, nullptr) == 0)
    {
        std::uint32_t expected = 0;
        if (DDF_serialized_size(handle, record, tree.recordSize, &expected) == 0)
        {
            std::uint8_t* buffer = nullptr;
            std::uint32_t written = 0;
            if (DDF_serialize_alloc(handle, record, tree.recordSize, &buffer, &written) != 0 ||
                written != expected)
                std::abort();
            std::free(buffer);
        }
        if (DDF_deinit(handle, record, tree.recordSize) != 0)
            std::abort();
    }
    if (TSK_mem_count() != before)
        std::abort();
    return 0;
}
