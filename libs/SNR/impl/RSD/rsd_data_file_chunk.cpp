/*
 * Walks the chunks of a recording forwards and backwards and checks what it reads. Chunks have no
 * index: the next one is found by adding up the sizes of the current one, the previous one through
 * the footer that ends where the current chunk starts. The two block-returning functions check the
 * magic number and the data's CRC, while rsd_data_file_current_chunk_get decodes just the column
 * header and computes no CRC. All reads move the shared file position, so each helper seeks before
 * it reads.
 */
#include "SNR/impl/RSD/rsd_data_file.h"
#include "SNR/impl/RSD/ufs_file.h"
#include "SNR/impl/RSD/utl_crc.h"
#include "SNR/snr_BadRsdFile.h"

#include "FIL/fil_File.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr std::int64_t scMaxOffset = 0xFFFFFFFF;

bool Seek(rsd_file_type* file, std::int64_t offset)
{
    // Accepts 0 to 4294967295, the range of an unsigned 32-bit offset. Offsets are computed in 64
    // bits, so a sum beyond that range is refused here instead of wrapping round to a
    // valid-looking position.
    if (offset < 0 || offset > scMaxOffset)
        return false;
    UFS_lseek(*file->file, offset, 0);
    return true;
}

std::uint32_t HeaderSize(const rsd_chunk_header_type& header)
{
    // The length is worked out from the decoded record, as the chunk header has no fixed size. It
    // must equal the stored length, or the data offset and the next chunk's start would both be
    // off.
    std::uint32_t size = 0;
    rsd_chunk_header_serialized_size(&header, &size);
    return size;
}

// The start of the chunk after the one at offset.
std::int64_t Next(std::int64_t offset, const rsd_chunk_header_type& header)
{
    // For a chunk at 20480 with a 30-byte header and 1000 data bytes, the next one starts at 20480
    // + 30 + 1000 + 12 = 21522. The 64-bit offset comes first, so the whole sum is 64-bit.
    return offset + HeaderSize(header) + header.data_size + gcRsdFooterSize;
}

// Reads size bytes at offset and checks them against the chunk's data_crc.
bool get_chunk_data(rsd_file_type* file, std::int64_t offset, std::uint32_t crc, std::uint32_t size,
                    std::uint8_t* buffer)
{
    // A short read fails before the CRC is computed, so leftover bytes in the buffer never take
    // part in it.
    if (!Seek(file, offset) ||
        static_cast<std::uint32_t>(UFS_read(*file->file, buffer, size)) != size)
        return false;
    return UTL_calc_crc32(buffer, size, 0) == crc;
}

// The footer of the chunk that ends where the chunk at offset starts.
bool get_chunk_footer(rsd_file_type* file, std::int64_t offset, rsd_chunk_footer_type* footer)
{
    const std::int64_t at = offset - gcRsdFooterSize;
    std::uint8_t bytes[gcRsdFooterSize] = {};
    // Stops the walk at the first chunk: for offset 20480 the footer would lie at 20468, inside
    // the header region.
    if (at <= std::int64_t{file->header_size} || !Seek(file, at) ||
        UFS_read(*file->file, bytes, gcRsdFooterSize) != static_cast<std::int32_t>(gcRsdFooterSize))
        return false;
    return rsd_chunk_footer_deserialize(bytes, gcRsdFooterSize, footer, nullptr) == 0 &&
           footer->magic_number == gcRsdFooterMagic;
}

// Decodes a column header from the first length bytes at offset.
bool get_chunk_data_header(rsd_file_type* file, std::int64_t offset, std::uint32_t length,
                           DPS_rsd_sonar_data_type* data)
{
    if (!Seek(file, offset))
        return false;
    std::vector<std::uint8_t> buffer(length);
    // Fewer bytes than asked for are acceptable here, unlike in get_chunk_data; the decoder is
    // given the number really read and decides whether they suffice.
    const std::int32_t got = UFS_read(*file->file, buffer.data(), length);
    return got > 0 && DPS_rsd_sonar_data_deserialize(buffer.data(), static_cast<std::uint32_t>(got),
                                                     data, nullptr) == 0;
}

// A new block for the chunk's data, handed to the caller at once.
std::uint8_t* HandOut(std::uint8_t** buffer, std::uint32_t size)
{
    *buffer = static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size));
    // A chunk without data still gets a one-byte block, so null means only that the allocation
    // failed.
    return *buffer;
}

bool EntryChecks(rsd_file_type* file, rsd_channel_type* cursor, std::uint8_t** buffer,
                 std::uint32_t* size)
{
    // The pointer is tested before it is dereferenced. Insisting on an empty *buffer keeps a block
    // the caller still holds from being overwritten and lost.
    return file != nullptr && cursor != nullptr && buffer != nullptr && *buffer == nullptr &&
           size != nullptr;
}
} // namespace

bool get_chunk_header(rsd_file_type* file, std::int64_t offset, rsd_chunk_header_type* header)
{
    if (file == nullptr || header == nullptr || !Seek(file, offset))
        return false;
    std::uint8_t bytes[gcRsdMaxChunkHeaderSize] = {};
    // Asks for the largest header size, since the real length is known only after decoding. Near
    // the end of the file fewer bytes may arrive, and the decoder sees only those.
    const std::int32_t got = UFS_read(*file->file, bytes, gcRsdMaxChunkHeaderSize);
    return got > 0 &&
           rsd_chunk_header_deserialize(bytes, static_cast<std::uint32_t>(got), header, nullptr) ==
               0 &&
           header->magic_number == gcRsdChunkMagic;
}

bool rsd_data_file_current_chunk_get(rsd_file_type* file, rsd_channel_type* cursor,
                                     DPS_rsd_sonar_data_type* data, std::uint32_t length,
                                     const rsd_chunk_header_type* header)
{
    if (file == nullptr || cursor == nullptr || data == nullptr || header == nullptr)
        return false;
    // The size check comes before the magic check, so a chunk that runs past the end gives false
    // even when its magic number is wrong; the exception is left for one that fits.
    const std::int64_t next = Next(cursor->current_chunk_offset, *header);
    // The last chunk's footer ends at the end of the file: its column counts too.
    if (next > static_cast<std::int64_t>(file->file->Size()))
        return false;
    if (header->magic_number != gcRsdChunkMagic)
        throw snr::BadRsdFile_t(__FILE__, __LINE__, L"Bad chunk magic number");
    if (!get_chunk_data_header(file, cursor->current_chunk_offset + HeaderSize(*header), length,
                               data))
        return false;
    // Moved only after the column header has been decoded, so a failed call can be repeated from
    // the same chunk.
    cursor->current_chunk_offset = next;
    return true;
}

bool rsd_data_file_next_chunk_get(rsd_file_type* file, rsd_channel_type* cursor,
                                  std::uint8_t** buffer, std::uint32_t* size)
{
    rsd_chunk_header_type header{};
    if (!EntryChecks(file, cursor, buffer, size) ||
        !get_chunk_header(file, cursor->current_chunk_offset, &header))
        return false;
    // Must be computed before the second get_chunk_header call, which replaces header with that of
    // the next chunk. From there on, the header size, data size and CRC are the new chunk's.
    const std::int64_t next = Next(cursor->current_chunk_offset, header);
    // A next offset equal to the file size means the current chunk was the last, so >= is needed
    // here; rsd_data_file_current_chunk_get uses > because it only needs the current chunk to fit.
    if (next >= UFS_lseek(*file->file, 0, 2) || !get_chunk_header(file, next, &header) ||
        HandOut(buffer, header.data_size) == nullptr ||
        !get_chunk_data(file, next + HeaderSize(header), header.data_crc, header.data_size,
                        *buffer))
        return false;
    *size = header.data_size;
    cursor->current_chunk_offset = next;
    return true;
}

bool rsd_data_file_prev_chunk_get(rsd_file_type* file, rsd_channel_type* cursor,
                                  std::uint8_t** buffer, std::uint32_t* size)
{
    rsd_chunk_footer_type footer{};
    if (!EntryChecks(file, cursor, buffer, size) ||
        !get_chunk_footer(file, cursor->current_chunk_offset, &footer))
        return false;
    // This takes chunk_size as the length of the whole chunk, header and footer included. With a
    // cursor at 21522 and a size of 1042, the previous chunk starts at 20480.
    const std::int64_t prev = cursor->current_chunk_offset - footer.chunk_size;
    rsd_chunk_header_type header{};
    // A result before the channel's first chunk is refused, which ends the backward walk for this
    // channel.
    if (prev < cursor->first_chunk_offset || !get_chunk_header(file, prev, &header))
        return false;
    // Set before the data is read, so when the CRC does not match, a further call goes on to the
    // chunk before this one instead of meeting the same data again.
    cursor->current_chunk_offset = prev;
    if (HandOut(buffer, header.data_size) == nullptr ||
        !get_chunk_data(file, prev + HeaderSize(header), header.data_crc, header.data_size,
                        *buffer))
        return false;
    *size = header.data_size;
    return true;
}
