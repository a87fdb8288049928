/*
 * Refills a read window for bounded byte spans and takes bit fields of up to 32 bits from such
 * spans. A refill is checked against both the span's end and the measured file size, then reads
 * ahead from the span's position. The bit reader moves whole bytes into a small store and hands
 * out the lowest bits first, so its true position is the span's position less the bits still
 * stored.
 */
#include "UNT/MDB/tile/mdb_AuxSpan.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t gcAuxSpanMaxOffset = 0x7FFFFFFF;
// Points the window at the file and notes the file's size (at most 2 GiB) once.
void AuxSpanMeasure(MDB_aux_window_type& w, MDB_file_hndl_type file)
{
    if (w.file != file)
        w = {file, 0, 0, 0, {}};
    // The size is kept until the file changes. 0 means not measured yet, so an empty file is
    // measured on each call.
    if (w.file_size != 0)
        return;
    // Measuring the file must not move it for readers that go on from its position.
    const std::uint32_t position = mdb_ftell(file);
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    mdb_fseek(file, static_cast<std::int32_t>(position), 0);
    w.file_size = size > gcAuxSpanMaxOffset ? gcAuxSpanMaxOffset : size;
}
} // namespace

std::uint32_t mdb_aux_rgn_size(MDB_work_area_tag_type* wa)
{
    AuxSpanMeasure(wa->aux.window, wa->rgn.rgn_file);
    return wa->aux.window.file_size;
}

int mdb_aux_span_fill(mdb_aux_span_type* span, std::uint32_t count)
{
    // The first test keeps the subtraction from wrapping.
    if (span->pos > span->end || count > span->end - span->pos)
        return MDB_STATUS_FAILURE;
    MDB_aux_window_type& w = *span->window;
    AuxSpanMeasure(w, span->file);
    // Read ahead as far as the file goes; the field's end bounds what is handed out.
    const std::uint32_t n = span->pos < w.file_size
                                ? std::min<std::uint32_t>(sizeof w.bytes, w.file_size - span->pos)
                                : 0;
    if (n < count)
        return MDB_STATUS_FAILURE;
    // Emptied before reading, so a failed read does not leave overwritten bytes marked as valid.
    w.length = 0;
    const int status =
        mdb_fread(span->file, static_cast<std::int32_t>(span->pos), w.bytes, n, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    w.start = span->pos;
    w.length = n;
    return MDB_STATUS_SUCCESS;
}

int mdb_aux_bits_init(mdb_aux_bits_type* bits, MDB_work_area_tag_type* wa, std::uint32_t pos,
                      std::uint32_t end, std::uint32_t skip)
{
    mdb_aux_span_init(&bits->span, wa, pos, end);
    bits->store = 0;
    bits->count = 0;
    std::uint32_t dropped = 0;
    return mdb_aux_bits_take(bits, skip & 7, &dropped);
}

int mdb_aux_bits_take(mdb_aux_bits_type* bits, std::uint32_t n, std::uint32_t* value)
{
    if (n > 32)
        return MDB_STATUS_FAILURE;
    // Fewer than 32 bits are stored when a byte is added, so the store holds at most 39. Taking 3
    // bits twice from 0xB4 gives 4, then 6.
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
    // A one-byte size asks for 0 more bits, which reads nothing and leaves rest at 0.
    status = mdb_aux_bits_take(bits, 8u * (mdb_var_sz_len(static_cast<std::uint8_t>(first)) - 1u),
                               &rest);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = mdb_var_sz_value(first | rest << 8);
    return MDB_STATUS_SUCCESS;
}

void mdb_aux_bits_tell(const mdb_aux_bits_type* bits, std::uint32_t* byte, std::uint8_t* bit)
{
    // With the span at byte 101 and 5 bits stored, 808 - 5 = 803 bits are consumed: byte 100, bit
    // 3.
    const std::uint64_t consumed = std::uint64_t{bits->span.pos} * 8 - bits->count;
    *byte = static_cast<std::uint32_t>(consumed / 8);
    *bit = static_cast<std::uint8_t>(consumed % 8);
}
