/*
 * Opens SID containers and unpacks their small header into a work area. Opening runs in three
 * steps: MDB_sid_open_wa gets the file from the host, mdb_sid_open_wa checks the ten signature
 * bytes, and mdb_sid_read_packed_header decodes the length-prefixed fields behind them. The text
 * look-ups start from the offsets decoded there, so they need a successful open first. Closing
 * hands the file back to the host and resets the work area.
 */
#include "UNT/MDB/sidefiles/mdb_Sid.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr char gcSidSignature[10] = {'O', 'R', 'V', 'E', 'L', 'T', ' ', 'S', 'I', 'D'};
// Byte 28 is the end of the last field decoded below, the content header offset at 24 to 27; a
// longer stored header is cut to this.
constexpr std::uint32_t gcSidPackedMax = 28;
// The packed fields start after the ten signature bytes and the four-byte length at offset 10.
constexpr std::uint32_t gcSidPackedStart = 14;
constexpr std::uint32_t gcSidMaxOffset = 0x7FFFFFFFu;

} // namespace

void MDB_sid_init_wa(MDB_sid_wa_type* work_area)
{
    *work_area = {};
    MDB_sid_init_hndl(&work_area->sid_hndl);
}

int MDB_sid_open_wa(MDB_sid_hndl_type sid, MDB_sid_wa_type* work_area)
{
    MDB_file_hndl_type file = nullptr;
    int status = mdb_sid_open(sid, &file);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The handle goes in before the header is read, because the close on failure passes it to the
    // host.
    work_area->sid_hndl = sid;
    status = mdb_sid_open_wa(file, work_area);
    if (status != MDB_STATUS_SUCCESS)
        MDB_sid_close_wa(work_area);
    return status;
}

int mdb_sid_open_wa(MDB_file_hndl_type file, MDB_sid_wa_type* work_area)
{
    work_area->sid_file = file;
    char signature[sizeof gcSidSignature];
    const int status = mdb_fread(file, 0, signature, sizeof signature, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (std::memcmp(signature, gcSidSignature, sizeof signature) != 0)
        return MDB_STATUS_FAILURE;
    return mdb_sid_read_packed_header(work_area);
}

int mdb_sid_read_packed_header(MDB_sid_wa_type* work_area)
{
    std::uint8_t word[4];
    int status = mdb_fread(work_area->sid_file, 10, word, sizeof word, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Zero-filled, so that fields a shorter stored header does not reach decode as 0: a length of
    // 13 ends after the version byte.
    std::uint8_t h[gcSidPackedMax] = {};
    const std::uint32_t length =
        mdb_le(word, 4) < gcSidPackedMax ? mdb_le(word, 4) : gcSidPackedMax;
    if (length > 0)
    {
        status = mdb_fread(work_area->sid_file, gcSidPackedStart, h, length, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    MDB_sid_wa_type& w = *work_area;
    w.content_type = static_cast<std::uint16_t>(mdb_le(h, 2));
    w.file_description_offset = mdb_le(h + 2, 4);
    w.part_number_offset = mdb_le(h + 6, 4);
    w.content_byte1 = h[10];
    w.content_byte2 = h[11];
    w.content_version = h[12];
    w.copyright_offset = mdb_le(h + 13, 4);
    w.held_word = mdb_le(h + 17, 4);
    w.held_short = static_cast<std::uint16_t>(mdb_le(h + 21, 2));
    w.held_byte = h[23];
    w.content_header_offset = mdb_le(h + 24, 4);
    return MDB_STATUS_SUCCESS;
}

int MDB_sid_close_wa(MDB_sid_wa_type* work_area)
{
    // The status is taken before the reset, which clears the handle the host call needs.
    const int status = mdb_sid_close(&work_area->sid_hndl, work_area);
    MDB_sid_init_wa(work_area);
    return status;
}

int mdb_sid_get_header_str(MDB_sid_wa_type* work_area, std::uint32_t offset, char** text)
{
    *text = nullptr;
    MDB_file_hndl_type file = work_area->sid_file;
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    // Holding the size to the signed 32-bit range keeps the offsets cast below positive, and
    // testing the offset before the subtraction keeps that from wrapping. In a 100-byte file a
    // text at offset 90 may hold at most 6 bytes.
    if (size > gcSidMaxOffset || offset > size || size - offset < 4)
        return MDB_STATUS_FAILURE;
    std::uint8_t word[4];
    int status = mdb_fread(file, static_cast<std::int32_t>(offset), word, sizeof word, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The length comes from the file: the text must lie inside it before anything is
    // allocated (a length of 0xFFFFFFFF would wrap the terminator's byte to nothing).
    const std::uint32_t length = mdb_le(word, 4);
    if (length > size - offset - 4)
        return MDB_STATUS_FAILURE;
    char* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (!copy)
        return MDB_STATUS_LIMIT;
    if (length > 0)
    {
        status = mdb_fread(file, static_cast<std::int32_t>(offset + 4), copy, length, nullptr);
        if (status != MDB_STATUS_SUCCESS)
        {
            std::free(copy);
            return status;
        }
    }
    copy[length] = '\0';
    *text = copy;
    return MDB_STATUS_SUCCESS;
}

int MDB_sid_get_file_description_str(MDB_sid_wa_type* work_area, char** text)
{
    return mdb_sid_get_header_str(work_area, work_area->file_description_offset, text);
}

int MDB_sid_get_part_number_str(MDB_sid_wa_type* work_area, char** text)
{
    return mdb_sid_get_header_str(work_area, work_area->part_number_offset, text);
}

int MDB_sid_get_copyright_str(MDB_sid_wa_type* work_area, char** text)
{
    return mdb_sid_get_header_str(work_area, work_area->copyright_offset, text);
}
