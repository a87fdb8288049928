#pragma once
// Encoding and decoding helpers of the serializer's tests.

#include "SNR/impl/RSD/ddf_pub.h"

#include <cstdint>
#include <vector>

namespace ddftest
{
using Bytes_t = std::vector<std::uint8_t>;

// The record's encoding into a buffer of exactly its serialized size; empty on failure.
inline Bytes_t Encode(const DDF_serializer_type& serializer, const void* record, std::uint32_t size)
{
    const DDF_format_hndl_type handle = ddf_get_format_handle(&serializer);
    std::uint32_t bytes = 0;
    if (DDF_serialized_size(handle, record, size, &bytes) != 0)
        return {};
    Bytes_t buffer(bytes);
    std::uint32_t written = 0;
    if (DDF_serialize(handle, record, size, buffer.data(), bytes, &written) != 0 ||
        written != bytes)
        return {};
    return buffer;
}

inline DDF_rcode_t32 Decode(const DDF_serializer_type& serializer, const Bytes_t& data,
                            void* record, std::uint32_t size, std::uint32_t* read = nullptr)
{
    return DDF_deserialize(ddf_get_format_handle(&serializer), data.data(),
                           static_cast<std::uint32_t>(data.size()), record, size, read);
}
} // namespace ddftest
