#pragma once
// The RSD recording file: a 20,480-byte header region holding one rsd_file_header record,
// then chunks back to back, each a chunk header, data_size data bytes and a 12-byte footer.
// Every operation returns true on success and false on any failed step; the file's own
// exceptions pass through. Offsets are absolute, in bytes.

#include "SNR/impl/RSD/rsd_records.h"
#include "SNR/impl/RSD/utl_varray.h"

#include <cstdint>

namespace fil
{
class File_t;
}

constexpr std::uint32_t gcRsdFileMagic = 0x7C4B26D9u;
constexpr std::uint32_t gcRsdChunkMagic = 0xB7E9DA86u;
constexpr std::uint32_t gcRsdFooterMagic = 0xBCAC8EF9u;
constexpr std::uint32_t gcRsdHeaderRegionSize = 20480;
constexpr std::uint32_t gcRsdFooterSize = 12;
constexpr std::uint32_t gcRsdMaxChunkHeaderSize = 64;
constexpr std::uint8_t gcRsdMaxChannelCount = 16;

// A channel cursor.
struct rsd_channel_type
{
    RSD_data_info_type data_info;
    std::uint32_t reserved;
    std::int64_t first_chunk_offset;
    std::int64_t current_chunk_offset;
};

// The file handle; the caller opens and closes file.
struct rsd_file_type
{
    fil::File_t* file;
    std::uint32_t header_size;
    std::uint32_t channel_count;
    std::uint8_t max_channel_count;
    UTL_varray_type channels; // rsd_channel_type elements
};

// The operations of one data kind (RSD_data_id). match: 1 when the element, whose first
// field is a data_info, belongs to the key.
struct rsd_data_file_clbk_type
{
    std::uint8_t (*match)(const RSD_data_info_type* key, const void* element);
    std::uint8_t (*prop_chan_info_init)(RSD_prop_channel_information_type* prop_chan_info);
    std::uint8_t (*prop_chan_info_update)(rsd_channel_information_type* info,
                                          RSD_prop_channel_information_type* prop_chan_info);
    void (*reserved)();
};

// The registry by data kind, empty until filled; an entry counts only while its loaded
// byte is 1.
extern rsd_data_file_clbk_type my_data_file_clbk_tbl[2];
extern std::uint8_t my_data_file_clbk_loaded_tbl[2];
// Null for a kind of 2 or more and for an entry that is not loaded.
const rsd_data_file_clbk_type* rsd_clbks_get(std::uint32_t data_kind);

// Header operations.
bool rsd_data_file_header_size_get(std::uint32_t* size);
// A writer's new header: magic, version 0, no channels, at most 16, the file information.
bool rsd_data_file_header_init(rsd_file_header_type* header,
                               const RSD_file_information_type* information);
// Decodes the header record from the first 20,480 bytes (or the whole of a shorter file) and
// checks its magic number. On success the caller deinitialises the record; on failure it
// owns nothing. The file position is restored only on success.
bool rsd_data_file_header_read(rsd_file_type* file, rsd_file_header_type* header);
// Writes the header region whole; a record longer than 20,480 bytes writes nothing.
bool rsd_data_file_header_write(rsd_file_type* file, const rsd_file_header_type* header);
// Rewrites the header's channel entries from the cursors of channels (kind of data_info).
bool rsd_data_file_header_update(rsd_file_type* file, const RSD_data_info_type* data_info);
bool rsd_data_file_information_get(rsd_file_type* file, RSD_file_information_type* information);
// A shallow copy of the entry; an index at or past the count leaves info untouched.
bool rsd_data_file_channel_info_get_by_index(const rsd_file_header_type* header,
                                             std::uint32_t index,
                                             rsd_channel_information_type* info);

// Chunk operations; the cursor is current_chunk_offset.
// Reads and checks (decoding and magic number) the chunk header at the offset.
bool get_chunk_header(rsd_file_type* file, std::int64_t offset, rsd_chunk_header_type* header);
// Decodes the column header from the first length bytes of the data of the chunk at the
// cursor, whose header the caller has read, and moves the cursor to the next chunk. Fails
// with the cursor kept when the chunk reaches past the end of the file. Throws
// snr::BadRsdFile_t for a header with a wrong magic number.
bool rsd_data_file_current_chunk_get(rsd_file_type* file, rsd_channel_type* cursor,
                                     DPS_rsd_sonar_data_type* data, std::uint32_t length,
                                     const rsd_chunk_header_type* header);
// Move the cursor to the next chunk, or the channel's previous one, and hand out its checked
// data in a new heap block (release with std::free, also after a failure). *buffer must be
// null on entry. The cursor is kept on failure, except that the previous-chunk move stays on
// a previous chunk whose header was valid.
bool rsd_data_file_next_chunk_get(rsd_file_type* file, rsd_channel_type* cursor,
                                  std::uint8_t** buffer, std::uint32_t* size);
bool rsd_data_file_prev_chunk_get(rsd_file_type* file, rsd_channel_type* cursor,
                                  std::uint8_t** buffer, std::uint32_t* size);

// The channel table of a writer. rsd_data_open ignores the path (file is already open).
bool rsd_data_open(const char* path, rsd_file_type* file);
bool rsd_data_close(rsd_file_type* file);
bool rsd_data_channel_get_by_index(const rsd_file_type* file, std::uint32_t index,
                                   rsd_channel_type* channel);
