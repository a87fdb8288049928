#include "UNT/MDB/mdb_AuxSpan.h"

#include "UNT/MDB/mdb_Status.h"
#include "UNT/MDB/mdb_VarSize.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcAuxSpanMaxOffset = 0x7FFFFFFF;
} // namespace

void mdb_aux_span_init(mdb_aux_span_type* span, MDB_file_hndl_type file, std::uint32_t pos,
                       std::uint32_t end)
{
    span->file = file;
    span->pos = pos;
    span->end = end;
    span->buffer_at = 0;
    span->buffered = 0;
}

int mdb_aux_span_bytes(mdb_aux_span_type* span, void* destination, std::uint32_t count)
{
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    if (span->pos > span->end || count > span->end - span->pos)
        return MDB_STATUS_FAILURE;
    auto* out = static_cast<std::uint8_t*>(destination);
    while (count > 0)
    {
        if (span->pos < span->buffer_at || span->pos >= span->buffer_at + span->buffered)
        {
            const std::uint32_t n =
                std::min<std::uint32_t>(sizeof span->buffer, span->end - span->pos);
            if (std::uint64_t{span->pos} + n > gcAuxSpanMaxOffset)
                return MDB_STATUS_FAILURE;
            span->buffered = 0;
            const int status = mdb_fread(span->file, static_cast<std::int32_t>(span->pos),
                                         span->buffer, n, nullptr);
            if (status != MDB_STATUS_SUCCESS)
            {
                // Reading ahead may pass the end of the file where the wanted bytes do not.
                if (n <= count)
                    return status;
                const int direct = mdb_fread(span->file, static_cast<std::int32_t>(span->pos), out,
                                             count, nullptr);
                if (direct == MDB_STATUS_SUCCESS)
                    span->pos += count;
                return direct;
            }
            span->buffer_at = span->pos;
            span->buffered = static_cast<std::uint8_t>(n);
        }
        const std::uint32_t at = span->pos - span->buffer_at;
        const std::uint32_t n = std::min<std::uint32_t>(count, span->buffered - at);
        std::memcpy(out, span->buffer + at, n);
        out += n;
        span->pos += n;
        count -= n;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_aux_span_le(mdb_aux_span_type* span, std::uint32_t count, std::uint32_t* value)
{
    std::uint8_t b[4] = {};
    if (count > 4)
        return MDB_STATUS_FAILURE;
    const int status = mdb_aux_span_bytes(span, b, count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = b[0] | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
             static_cast<std::uint32_t>(b[3]) << 24;
    return MDB_STATUS_SUCCESS;
}

int mdb_aux_span_var_size(mdb_aux_span_type* span, std::uint32_t* value)
{
    std::uint8_t first = 0;
    int status = mdb_aux_span_bytes(span, &first, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t length = mdb_var_sz_len(first);
    std::uint32_t rest = 0;
    status = mdb_aux_span_le(span, length - 1, &rest);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = mdb_var_sz_value(first | rest << 8);
    return MDB_STATUS_SUCCESS;
}

int mdb_aux_span_skip(mdb_aux_span_type* span, std::uint32_t count)
{
    if (span->pos > span->end || count > span->end - span->pos)
        return MDB_STATUS_FAILURE;
    span->pos += count;
    return MDB_STATUS_SUCCESS;
}

int mdb_aux_bits_init(mdb_aux_bits_type* bits, MDB_file_hndl_type file, std::uint32_t pos,
                      std::uint32_t end, std::uint32_t skip)
{
    mdb_aux_span_init(&bits->span, file, pos, end);
    bits->store = 0;
    bits->count = 0;
    std::uint32_t dropped = 0;
    return mdb_aux_bits_take(bits, skip & 7, &dropped);
}

int mdb_aux_bits_take(mdb_aux_bits_type* bits, std::uint32_t n, std::uint32_t* value)
{
    if (n > 32)
        return MDB_STATUS_FAILURE;
    while (bits->count < n)
    {
        std::uint8_t b = 0;
        const int status = mdb_aux_span_bytes(&bits->span, &b, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        bits->store |= std::uint64_t{b} << bits->count;
        bits->count = static_cast<std::uint8_t>(bits->count + 8);
    }
    *value = static_cast<std::uint32_t>(bits->store & ((std::uint64_t{1} << n) - 1));
    bits->store >>= n;
    bits->count = static_cast<std::uint8_t>(bits->count - n);
    return MDB_STATUS_SUCCESS;
}

int mdb_aux_bits_var_size(mdb_aux_bits_type* bits, std::uint32_t* value)
{
    std::uint32_t first = 0;
    int status = mdb_aux_bits_take(bits, 8, &first);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t rest = 0;
    status = mdb_aux_bits_take(bits, 8u * (mdb_var_sz_len(static_cast<std::uint8_t>(first)) - 1u),
                               &rest);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = mdb_var_sz_value(first | rest << 8);
    return MDB_STATUS_SUCCESS;
}

void mdb_aux_bits_tell(const mdb_aux_bits_type* bits, std::uint32_t* byte, std::uint8_t* bit)
{
    const std::uint64_t consumed = std::uint64_t{bits->span.pos} * 8 - bits->count;
    *byte = static_cast<std::uint32_t>(consumed / 8);
    *bit = static_cast<std::uint8_t>(consumed % 8);
}
